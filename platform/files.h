// Small services of the file system that the registry, the class directory, printing and the dialogs share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The directory that an XDG variable names, or else `below_home` in the user's home.
std::string user_directory(const char* variable, const char* below_home);

// The path that "~" or a name beginning with "~/" stands for, in the user's home; nothing for any other name.
std::optional<std::string> home_path(std::string_view name);

// A name as a user types it: absolute, below "~/", or relative to `directory` or else the working directory.
// The result has no "." or ".." and no slash at its end.
std::string absolute_path(const std::string& name, const std::string& directory = {});

// Nothing for a file that cannot be read, or that holds more than `most_bytes`.
std::optional<std::string> read_file(const std::string& path, std::size_t most_bytes = SIZE_MAX);

// A new file that either takes the place of another in one step or disappears.
class TemporaryFile {
public:
    // The name begins with `prefix`. When that fails, is_open is false and errno says why.
    explicit TemporaryFile(const std::string& prefix, unsigned permissions = 0666);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;

    bool is_open() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    bool write(std::string_view bytes);

    // Gives the file the permissions of the one it replaces, if there is one.
    bool rename_to(const std::string& destination);

private:
    std::string path_;
    int descriptor_;
};

}  // namespace platform
