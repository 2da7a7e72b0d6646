// The values that controls take and give: a type code and the member that goes with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// clang-format off
enum class VariantType : std::uint16_t {
    empty = 0, null, int16, int32, float32, float64, currency, date, string, dispatch, error, boolean, variant,
    unknown, decimal,
    int8 = 16, uint8, uint16, uint32, int64, uint64, machine_int, machine_uint, nothing, result, pointer,
    safe_array, c_array, user_defined, c_string, wide_string,
    file_time = 64, blob, stream, storage, streamed_object, stored_object, blob_object, clipboard_format, class_id,
};
// clang-format on

struct Variant {
    VariantType type = VariantType::empty;
    std::int64_t integer = 0;  // the integer types; a boolean is -1 or 0
    double real = 0;           // float32 and float64
    std::string text = {};     // string
    bool by_reference = false;
    bool array = false;

    static Variant of_integer(std::int64_t value, VariantType type = VariantType::int32) {
        return {type, value};
    }
    static Variant of_boolean(bool value) { return {VariantType::boolean, value ? -1 : 0}; }
    static Variant of_real(double value, VariantType type = VariantType::float32) { return {type, 0, value}; }
    static Variant of_text(std::string value) { return {VariantType::string, 0, 0, std::move(value)}; }
};

// Converts between numbers, booleans and strings; a real is rounded to the nearest integer, halves to even.
// Nothing when the value does not fit or does not parse. The target `variant` takes any value as it is.
std::optional<Variant> coerce(const Variant& value, VariantType target);

}  // namespace platform
