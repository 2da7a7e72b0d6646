// Controls as the language sees them: handles, and values converted to and from variants.
#include <cstdio>
#include <map>

#include "host/control_proxy.h"
#include "runtime/files.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

using platform::Variant;
using platform::VariantType;

static std::map<int, ActiveXProxy>& ActiveXProxyList() {
    static auto& proxies = *new std::map<int, ActiveXProxy>;
    return proxies;
}

static bool has_variant(Any value) {
    return value.is_void() || value.is<bool>() || value.is<char>() || value.is<int>() || value.is<float>() ||
           value.is<Text*>();
}

static Variant to_variant(Any value) {
    if (value.is<bool>()) return Variant::of_boolean(value.is_true());
    if (value.is<char>()) return Variant::of_integer(value.as<std::int8_t>(), VariantType::int8);
    if (value.is<int>()) return Variant::of_integer(value.as<int>());
    if (value.is<float>()) return Variant::of_real(value.as<float>());
    if (value.is<Text*>()) return Variant::of_text(std::string(value.as<Text*>()->view()));
    return {VariantType::nothing};
}

static const char* name_of_unsupported(VariantType type) {
    using enum VariantType;
    static constexpr std::pair<VariantType, const char*> names[] = {{float64, "VT_R8"},
                                                                    {currency, "VT_CY"},
                                                                    {date, "VT_DATE"},
                                                                    {dispatch, "VT_DISPATCH"},
                                                                    {VariantType::error, "VT_ERROR"},
                                                                    {variant, "VT_VARIANT"},
                                                                    {unknown, "VT_UNKNOWN"},
                                                                    {decimal, "VT_DECIMAL"},
                                                                    {int64, "VT_I8"},
                                                                    {uint64, "VT_UI8"},
                                                                    {machine_int, "VT_INT"},
                                                                    {machine_uint, "VT_UINT"},
                                                                    {result, "VT_HRESULT"},
                                                                    {pointer, "VT_PTR"},
                                                                    {safe_array, "VT_SAFEARRAY"},
                                                                    {c_array, "VT_CARRAY"},
                                                                    {user_defined, "VT_USERDEFINED"},
                                                                    {c_string, "VT_LPSTR"},
                                                                    {wide_string, "VT_LPWSTR"},
                                                                    {file_time, "VT_FILETIME"},
                                                                    {blob, "VT_BLOB"},
                                                                    {stream, "VT_STREAM"},
                                                                    {storage, "VT_STORAGE"},
                                                                    {streamed_object, "VT_STREAMED_OBJECT"},
                                                                    {stored_object, "VT_STORED_OBJECT"},
                                                                    {blob_object, "VT_BLOB_OBJECT"},
                                                                    {clipboard_format, "VT_CF"},
                                                                    {class_id, "VT_CLSID"}};
    for (const auto& [listed, name] : names)
        if (listed == type) return name;
    return "unknown variant type";
}

static Any to_any(const Variant& value) {
    if (value.by_reference)
        throw ControlError{"Variant arguments by reference are not yet supported in Vorn\n"};
    if (value.array) throw ControlError{"Variant arrays are not yet supported in Vorn\n"};
    switch (value.type) {
        case VariantType::empty:
        case VariantType::null:
        case VariantType::nothing: return {};
        case VariantType::int16: return int{static_cast<std::int16_t>(value.integer)};
        case VariantType::uint16: return int{static_cast<std::uint16_t>(value.integer)};
        case VariantType::int32:
        case VariantType::uint32: return static_cast<int>(value.integer);
        case VariantType::int8: return static_cast<char>(value.integer);
        case VariantType::boolean: return {type_of<bool>(), value.integer != 0};
        case VariantType::float32: return static_cast<float>(value.real);
        case VariantType::string: return make_text(value.text);
        default:
            throw ControlError{std::string("Attempted to convert Ole variant ") +
                               name_of_unsupported(value.type) + " to Vorn, which is not supported\n"};
    }
}

// The message of what went wrong, or null. Every C++ object is gone by the time the caller raises it.
static Text* failure_of(const auto& operation) {
    try {
        operation();
        return nullptr;
    } catch (const ControlError& failure) {
        return make_text(failure.message);
    }
}

static int HGetProxyObject(Text* prog_id) {
    static int last_handle = 0;
    const std::string_view name = prog_id->view();
    Text* failure = failure_of([&] { ActiveXProxyList().try_emplace(++last_handle, std::string(name)); });
    if (failure) write_text_stdout(failure);
    return failure ? 0 : last_handle;
}

static void HCloseProxyObject(int handle) {
    if (!ActiveXProxyList().erase(handle)) error("Attempt to remove non-existent ActiveXProxy\n");
}

static ActiveXProxy& proxy_for(int handle, const char* verb) {
    if (ActiveXProxyList().contains(handle)) return ActiveXProxyList().at(handle);
    error("Attempt to ", make_text(verb), " property from non-existent ActiveXProxy");
}

static void HSetObjectProperty(int handle, Text* name, Any value) {
    ActiveXProxy& proxy = proxy_for(handle, "set");
    const std::string_view property = name->view();
    if (!has_variant(value)) {
        error("Cannot convert type ", value.type, " into a VARIANT for Ole");
    }
    if (Text* failure = failure_of([&] { proxy.PutProperty(std::string(property), to_variant(value)); }))
        error(failure);
}

static Any HGetObjectProperty(int handle, Text* name) {
    ActiveXProxy& proxy = proxy_for(handle, "get");
    const std::string_view property = name->view();
    Any value;
    if (Text* failure = failure_of([&] { value = to_any(proxy.GetProperty(std::string(property))); }))
        error(failure);
    return value;
}

void declare_controls() {
    hooks.release_host = [] { ActiveXProxyList().clear(); };
    define<HGetProxyObject>("HGetProxyObject");
    define<HCloseProxyObject>("HCloseProxyObject");
    define<HSetObjectProperty>("HSetObjectProperty");
    define<HGetObjectProperty>("HGetObjectProperty");
}

}  // namespace vorn
