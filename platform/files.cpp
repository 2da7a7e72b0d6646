#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string user_directory(const char* variable, const char* below_home) {
    const char* chosen = std::getenv(variable);
    if (chosen && chosen[0] == '/') return chosen;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + "/" + below_home;
}

std::optional<std::string> read_file(const std::string& path) {
    int descriptor = TEMP_FAILURE_RETRY(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = TEMP_FAILURE_RETRY(read(descriptor, buffer, sizeof buffer))) > 0) bytes.append(buffer, count);
    close(descriptor);
    if (count < 0) return std::nullopt;
    return bytes;
}

// Not mkstemp, whose private permissions could not be widened without changing the umask under other threads.
TemporaryFile::TemporaryFile(const std::string& prefix) {
    static std::atomic<unsigned> counter = 0;
    do {
        path_ = prefix + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
