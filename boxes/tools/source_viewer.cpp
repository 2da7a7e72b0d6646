#include "boxes/tools/source_viewer.h"

namespace vorn {

void show_source_file_body(File* file, Key<int, "line"> line, Key<int, "highlight?"> highlight) {
    if (!file) return;
    the_text_editor->show_source(file, "line"_key = line.value_or(1), "column"_key = 0,
                                 "highlight?"_key = highlight.value());
}

void declare_source_viewer() {
    Class<"TextEditor", TextEditor>().abstract<&TextEditor::show_source>("show-source");
    Class<"SimpleTextEditor", SimpleTextEditor, TextEditor>();
    define(show_source_file, "show-source-file");
    define_variable(the_text_editor, "the-text-editor");
}

}  // namespace vorn
