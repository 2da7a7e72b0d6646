#include "platform/variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/encoding.h"

namespace platform {
namespace {

using enum VariantType;

struct Range {
    double least;
    double greatest;
};

template <typename Integer>
constexpr Range range_of{double(std::numeric_limits<Integer>::min()),
                         double(std::numeric_limits<Integer>::max())};

std::optional<Range> integer_range(VariantType type) {
    constexpr double exact_limit = 1ll << 53;  // conversions go through a double
    switch (type) {
        case int8: return range_of<std::int8_t>;
        case uint8: return range_of<std::uint8_t>;
        case int16: return range_of<std::int16_t>;
        case uint16: return range_of<std::uint16_t>;
        case int32:
        case machine_int: return range_of<std::int32_t>;
        case uint32:
        case machine_uint: return range_of<std::uint32_t>;
        case int64: return Range{-exact_limit, exact_limit};
        case uint64: return Range{0, exact_limit};
        default: return std::nullopt;
    }
}

std::optional<double> parse_number(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    double number;
    auto [end, failure] = std::from_chars(text.begin(), text.end(), number);
    if (failure != std::errc() || end != text.end() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<double> as_number(const Variant& value) {
    if (value.type == empty) return 0;
    if (value.type == boolean || integer_range(value.type)) return value.integer;
    if (value.type == float32 || value.type == float64) return value.real;
    if (value.type == string) return parse_number(value.text);
    return std::nullopt;
}

template <typename Number>
Variant print_number(Number number) {
    char digits[32];
    return Variant::of_text({digits, std::to_chars(digits, std::end(digits), number).ptr});
}

std::optional<Variant> to_string(const Variant& value) {
    if (value.type == empty) return Variant::of_text("");
    if (value.type == float32) return print_number(float(value.real));
    if (value.type == float64) return print_number(value.real);
    if (as_number(value)) return print_number(value.integer);
    return std::nullopt;
}

}  // namespace

std::optional<Variant> coerce(const Variant& value, VariantType target) {
    if (value.by_reference || value.array) return std::nullopt;
    if (target == value.type || target == variant) return value;
    if (target == string) return to_string(value);
    if (target == boolean && value.type == string) {
        std::string word = to_lower_case(value.text);
        if (word == "true" || word == "false") return Variant::of_boolean(word == "true");
    }

    std::optional<double> number = as_number(value);
    if (!number) return std::nullopt;
    if (target == boolean) return Variant::of_boolean(*number != 0);
    if (target == float64) return Variant::of_real(*number, float64);
    if (target == float32 && std::abs(*number) <= std::numeric_limits<float>::max())
        return Variant::of_real(float(*number));
    double whole = std::nearbyint(*number);
    auto range = integer_range(target);
    if (range && whole >= range->least && whole <= range->greatest) return Variant::of_integer(whole, target);
    return std::nullopt;
}

}  // namespace platform
