// The names of characters that HTML gives live in entity_names.txt, which the build puts into the program as
// text; the first name looked up reads them into a table sorted by name.
#include "boxes/html/entity_names.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vorn {

extern const char entity_names_text[];

namespace {

std::string_view next_word(std::string_view& line) {
    const auto start = std::min(line.find_first_not_of(' '), line.size());
    const auto end = std::min(line.find(' ', start), line.size());
    const std::string_view word = line.substr(start, end - start);
    line.remove_prefix(end);
    return word;
}

int code_point_of(std::string_view hexadecimal) {
    int code_point = 0;
    std::from_chars(hexadecimal.data(), hexadecimal.data() + hexadecimal.size(), code_point, 16);
    return code_point;
}

// A line is a name, one or two code points in hexadecimal, and "legacy" for a name also read without its ";".
NamedCharacter entry_of(std::string_view line) {
    NamedCharacter entry{next_word(line), false, {0, 0}};
    for (int filled = 0; !line.empty();) {
        const std::string_view word = next_word(line);
        if (word == "legacy")
            entry.is_legacy = true;
        else if (!word.empty() && filled < 2)
            entry.code_points[filled++] = code_point_of(word);
    }
    return entry;
}

std::vector<NamedCharacter> read_named_characters() {
    std::vector<NamedCharacter> table;
    for (std::string_view text = entity_names_text; !text.empty();) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.front() != '#') table.push_back(entry_of(line));
    }
    std::sort(table.begin(), table.end(),
              [](const NamedCharacter& a, const NamedCharacter& b) { return a.name < b.name; });
    return table;
}

const std::vector<NamedCharacter>& named_characters() {
    static const std::vector<NamedCharacter> table = read_named_characters();
    return table;
}

}  // namespace

const NamedCharacter* character_named(std::string_view name) {
    const std::vector<NamedCharacter>& table = named_characters();
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const NamedCharacter& entry, std::string_view wanted) { return entry.name < wanted; });
    return found != table.end() && found->name == name ? &*found : nullptr;
}

}  // namespace vorn
