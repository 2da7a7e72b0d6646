// A folder for one test's files, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/array.h"

namespace vorn {

class ScratchFolder {
public:
    ScratchFolder() : folder(std::filesystem::temp_directory_path() / "vorn-XXXXXX") {
        mkdtemp(folder.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    Text* filename(const std::string& name) const { return make_text(path(name)); }

    Text* write(const std::string& name, std::string_view content) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << content;
        return filename(name);
    }

    std::string read(const std::string& name) const {
        std::ostringstream content;
        content << std::ifstream(path(name), std::ios::binary).rdbuf();
        return content.str();
    }

private:
    std::string folder;
};

}  // namespace vorn
