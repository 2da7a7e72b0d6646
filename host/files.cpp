#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host/primitives.h"

namespace vorn {

static std::string without_links(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? resolved : path;
}

static std::string parent_of(const std::string& path) { return path.substr(0, path.rfind('/')); }

static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

static bool is_folder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

static bool write_all(platform::TemporaryFile& file, Array<Text*>* contents) {
    for (Text* piece : *contents)
        if (!file.write(piece->view())) return false;
    return true;
}

int replace_file(Text* path, Array<Text*>* contents) {
    const std::string_view name = path->view();
    if (name.empty()) return ENOENT;

    // A rename would not ask whether the file is protected, nor follow a link.
    const std::string destination = without_links(platform::absolute_path(std::string(name)));
    if (is_folder(destination)) return EISDIR;
    if (exists(destination) && access(destination.c_str(), W_OK) != 0) return errno;
    // The temporary file is cleared away after the failure, which may change errno.
    int problem = 0;
    {
        platform::TemporaryFile file(destination + ".");
        if (!(file.is_open() && write_all(file, contents) && file.rename_to(destination))) problem = errno;
    }
    return problem;
}

// An installed program lies in PREFIX/bin, and any other in a build folder somewhere below the sources.
static std::string find_data_directory() {
    const std::string folder = parent_of(without_links("/proc/self/exe"));
    std::string installed = parent_of(folder) + "/share/vorn";
    if (exists(installed)) return installed;
    for (std::string above = folder; !above.empty(); above = parent_of(above))
        if (exists(above + "/docs/welcome.vorn")) return above;
    return installed;
}

Text* data_directory() { return make_text(find_data_directory()); }

Text* home_path(Text* name) {
    const std::optional<std::string> path = platform::home_path(name->view());
    return path ? make_text(*path) : nullptr;
}

}  // namespace vorn
