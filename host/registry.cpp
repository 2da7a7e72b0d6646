#include "platform/registry.h"

#include "host/primitives.h"

namespace vorn {

using platform::Registry;

static std::string key_of(std::string_view path) { return "Software/" + std::string(path); }

void HAddToRegistry(Text* path, Text* value, int for_user) {
    const std::string_view key = path->view();
    const std::string_view characters = value->view();
    if (!key.empty()) (for_user ? Registry::user() : Registry::machine()).write(key_of(key), characters);
}

Text* HGetFromRegistry(Text* path) {
    if (path->length == 0) return nullptr;
    const std::string key = key_of(path->view());
    const auto value = (Registry::user().has_key(key) ? Registry::user() : Registry::machine()).read(key);
    return value ? make_text(*value) : nullptr;
}

void declare_registry() {
    define<HAddToRegistry>("HAddToRegistry");
    define<HGetFromRegistry>("HGetFromRegistry");
}

}  // namespace vorn
