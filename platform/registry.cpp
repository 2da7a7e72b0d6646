#include "platform/registry.h"

#include <filesystem>

#include "platform/encoding.h"
#include "platform/files.h"

namespace platform {
namespace {

// No encoded component contains a dot, so none is "..", and none can be taken for the value file.
constexpr char value_file[] = "/.value";

constexpr std::size_t largest_value = 64 * 1024;

bool needs_no_encoding(unsigned char character) {
    return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') ||
           character == '-' || character == '_';
}

}  // namespace

Registry Registry::user() {
    return Registry(user_directory("XDG_CONFIG_HOME", ".config") + "/vorn/registry");
}

Registry Registry::machine() { return Registry("/etc/vorn/registry"); }

std::string Registry::key_directory(std::string_view path) const {
    constexpr char digits[] = "0123456789abcdef";
    std::string directory = directory_ + "/";
    for (unsigned char character : to_lower_case(path)) {
        if (character == '/' || needs_no_encoding(character))
            directory += character;
        else
            directory += {'%', digits[character >> 4], digits[character & 15]};
    }
    return directory;
}

bool Registry::write(std::string_view path, std::string_view value) const {
    std::string directory = key_directory(path);
    std::error_code ignored;  // making the file fails as well
    std::filesystem::create_directories(directory, ignored);
    TemporaryFile file(directory + value_file);
    return file.is_open() && file.write(value) && file.rename_to(directory + value_file);
}

bool Registry::has_key(std::string_view path) const {
    std::error_code ignored;
    return std::filesystem::is_directory(key_directory(path), ignored);
}

std::optional<std::string> Registry::read(std::string_view path) const {
    return read_file(key_directory(path) + value_file, largest_value);
}

}  // namespace platform
