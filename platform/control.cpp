#include "platform/control.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/encoding.h"
#include "platform/files.h"

namespace platform {
namespace {

// The user's own comes first.
std::vector<std::string> data_directories() {
    std::vector<std::string> directories{user_directory("XDG_DATA_HOME", ".local/share")};
    const char* shared = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(shared && *shared ? shared : "/usr/local/share:/usr/share");
    for (std::string directory; std::getline(list, directory, ':');)
        if (directory.starts_with('/')) directories.push_back(directory);
    return directories;
}

}  // namespace

std::optional<ControlClass> ControlClass::find(std::string_view prog_id) {
    std::string wanted = to_lower_case(prog_id);
    for (const std::string& directory : data_directories()) {
        std::istringstream lines(read_file(directory + "/vorn/controls").value_or(""));
        for (std::string line; std::getline(lines, line);) {
            ControlClass entry;
            std::istringstream words(line);
            if (!(words >> entry.prog_id_) || to_lower_case(entry.prog_id_) != wanted) continue;
            std::getline(words >> std::ws, entry.library_);
            entry.library_.erase(entry.library_.find_last_not_of(" \t\r") + 1);
            if (!entry.library_.empty() && entry.library_[0] != '/')
                entry.library_.insert(0, directory + "/vorn/");
            return entry;
        }
    }
    return std::nullopt;
}

bool ControlClass::is_installed() const { return access(library_.c_str(), R_OK) == 0; }

std::unique_ptr<Control> ControlClass::create() const {
    void* library = is_installed() ? dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* entry = library ? dlsym(library, "vorn_create_control") : nullptr;
    if (!entry) return nullptr;
    return std::unique_ptr<Control>(
        reinterpret_cast<decltype(&vorn_create_control)>(entry)(prog_id_.c_str()));
}

}  // namespace platform
