// Where programs and documents enter the compiler.
//
// A source file is read as prose: its brace forms are elaborated one by one, and the text between them is
// ignored. Definitions are finished when the file ends.
#pragma once

#include "kernel/name_space.h"
#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct FeState;
struct Form;
struct LoadedFile;
struct OpenEnv;

Text* vorn_version();

void load(File* file, OpenEnv* env);

// Resolves relative names from the file's directory for as long as the body runs.
template <class Body>
void in_directory_of(File* file, const Body& body) {
    with_value(the_current_context()->working_directory, file->make_anchor(), body);
}

// A file's source form. When a form in another file names it, an open that fails is that form's fault, and is
// reported there as a syntax error that gives the reason, without the trace of the loader's own frames.
Form* open_source(File* file);
// The file that a form names, such as a require; a name that leads to no file is refused in the same way.
File* file_named_by(Form* form, Text* name);

// The parts of a load: the whole of a file under a state of its own, or its forms under the given one.
void elaborate_file(LoadedFile* file, OpenEnv* env);
void elaborate_each_form(Form* source, Env* env, FeState* state);

// The text is the inside of one brace form.
PROCEDURE(elaborate_from_text, Any(Text* text, Key<Any, "env">));

// A document's runs of text, paragraph separators and the values of its forms.
Vector* elaborate_form_body(Form* form, Env* env, FeState* state);

}  // namespace vorn
