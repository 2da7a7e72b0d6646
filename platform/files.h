// Small services of the file system that the registry, the class directory and printing share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The directory that an XDG variable names, or else `below_home` in the user's home.
std::string user_directory(const char* variable, const char* below_home);

std::optional<std::string> read_file(const std::string& path);

// A new file that either takes the place of another in one step or disappears.
class TemporaryFile {
public:
    // The name begins with `prefix`. When that fails, is_open is false and errno says why.
    explicit TemporaryFile(const std::string& prefix);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;

    bool is_open() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    bool write(std::string_view bytes);

    // Gives the file the permissions of the one it replaces, or those usual for a new file.
    bool rename_to(const std::string& destination);

private:
    std::string path_;
    int descriptor_;
};

}  // namespace platform
