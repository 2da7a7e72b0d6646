#include "platform/file_dialog.h"

#include "host/application.h"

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

void declare_file_dialog() { define<HFileDialog>("HFileDialog"); }

}  // namespace vorn
