#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "";
}

}  // namespace

std::string user_directory(const char* variable, const char* below_home) {
    const char* chosen = std::getenv(variable);
    return chosen && chosen[0] == '/' ? chosen : home_directory() + "/" + below_home;
}

std::optional<std::string> home_path(std::string_view name) {
    if (name != "~" && !name.starts_with("~/")) return std::nullopt;
    return home_directory().append(name.substr(1));
}

std::string absolute_path(const std::string& name, const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::path path = "/" / fs::current_path(ignored) / directory / home_path(name).value_or(name);
    path = path.lexically_normal();
    return path.has_filename() ? path : path.parent_path();
}

std::optional<std::string> read_file(const std::string& path, std::size_t most_bytes) {
    int descriptor = TEMP_FAILURE_RETRY(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = TEMP_FAILURE_RETRY(read(descriptor, buffer, sizeof buffer))) > 0 &&
           bytes.size() <= most_bytes)
        bytes.append(buffer, count);
    close(descriptor);
    if (count < 0 || bytes.size() > most_bytes) return std::nullopt;
    return bytes;
}

// Not mkstemp, whose private permissions could not be widened without changing the umask under other threads.
TemporaryFile::TemporaryFile(const std::string& prefix, unsigned permissions) {
    static std::atomic<unsigned> counter = 0;
    do {
        path_ = prefix + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    } while (descriptor_ < 0 && (errno == EEXIST || errno == EINTR));
}

TemporaryFile::~TemporaryFile() {
    if (!is_open()) return;
    close(descriptor_);
    if (!path_.empty()) unlink(path_.c_str());
}

bool TemporaryFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor_, bytes.data(), bytes.size()));
        if (count < 0) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

bool TemporaryFile::rename_to(const std::string& destination) {
    struct stat replaced;
    if (stat(destination.c_str(), &replaced) == 0) fchmod(descriptor_, replaced.st_mode & 0777);
    if (std::rename(path_.c_str(), destination.c_str()) != 0) return false;
    path_.clear();
    return true;
}

}  // namespace platform
