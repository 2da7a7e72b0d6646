// Shows a source file, through whichever editor is in `the-text-editor`.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct File;

struct TextEditor : Object {
    METHOD(show_source, void(File* file, Key<int, "line">, Key<int, "column">, Key<int, "highlight?">));
};

// A window of its own for each file.
struct SimpleTextEditor : TextEditor {};

inline Global<TextEditor*> the_text_editor;

PROCEDURE(show_source_file, void(File* file_or_null, Key<int, "line">, Key<int, "highlight?">));
PROCEDURE(show_method_source, void(Binding* procedure_or_method));

// Null, without a word to the user, for a name that leads nowhere.
PROCEDURE(try_source_file, File*(Text* name));

}  // namespace vorn
