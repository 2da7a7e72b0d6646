// Settings that outlive the process: a tree of keys, each with one text value, in a part for the user and a
// part for the machine.
//
// A key is a directory and its value a file in it, replaced by renaming so that a reader never sees half of
// one. Key paths come from documents, so each component is encoded and none can lead out of the store. Case
// does not matter in a path, and empty components are skipped. A value is a setting, short by nature: one of
// more than 64 KB has been damaged, and reads as none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Registry {
public:
    static Registry user();     // below $XDG_CONFIG_HOME/vorn
    static Registry machine();  // below /etc/vorn

    explicit Registry(std::string directory) : directory_(std::move(directory)) {}

    // Components are separated by "/". Writing makes the keys on the way, which have no value of their own.
    bool write(std::string_view path, std::string_view value) const;
    bool has_key(std::string_view path) const;
    std::optional<std::string> read(std::string_view path) const;

private:
    std::string key_directory(std::string_view path) const;

    std::string directory_;
};

}  // namespace platform
