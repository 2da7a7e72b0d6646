#include "platform/file_dialog.h"

#include <filesystem>

#include "host/application.h"
#include "platform/files.h"

namespace vorn {

static std::string string_of(Text* text) { return std::string(text ? text->view() : ""); }

static platform::FileDialog* open_dialog(Text* name, Text* title, bool open, Array<Text*>* filters) {
    platform::FileRequest request{
        .saving = !open, .title = string_of(title), .name = string_of(name), .filters = {}};
    if (!filters) request.filters.push_back({"All files (*.*)", "*.*"});
    for (int i = 0; i + 1 < length_of(filters); i += 2)
        request.filters.push_back({string_of(filters->at(i)), string_of(filters->at(i + 1))});
    return new platform::FileDialog(std::move(request));
}

Text* HFileDialog(Text* name, Text* title, bool open, Array<Text*>* filters) {
    return run_modal(open_dialog(name, title, open, filters), [](const platform::FileDialog& dialog) {
        const auto path = dialog.path();
        return path ? make_text(*path) : nullptr;
    });
}

bool may_replace_file(Text* path) {
    std::error_code ignored;
    const std::string name = platform::absolute_path(string_of(path));
    if (!std::filesystem::exists(name, ignored) || std::filesystem::is_directory(name, ignored)) return true;
    return run_modal(new platform::ReplaceQuestion(name),
                     [](const platform::ReplaceQuestion& question) { return question.confirmed(); });
}

void declare_file_dialog() { define<HFileDialog>("HFileDialog"); }

}  // namespace vorn
