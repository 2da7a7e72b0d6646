#include "elaborate/toplevel/load.h"

#include "elaborate/reader/buffered_forms.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/toplevel/native_code.h"
#include "elaborate/toplevel/paragraphs.h"
#include "kernel/buffer.h"
#include "kernel/contexts.h"
#include "kernel/error_reporting.h"
#include "kernel/loaded_file.h"
#include "kernel/name_space.h"

namespace vorn {

Text* vorn_version() { return "0.8"_text; }

// Each form is the place of its errors, also in a file included from the prompt or a page, whose state
// otherwise names the form that includes it.
void elaborate_each_form(Form* source, Env* env, FeState* state) {
    for (Any datum = source->Read(); !datum.is_void(); datum = source->Read()) {
        Form* form = datum.try_as<Form*>();
        with_value(state->form, form ? form : state->form, [&] { elaborate_top_level(datum, env, state); });
    }
}

// An error in the attempt is reported at the place as a syntax error, with the reason that it gave.
static void as_fault_of(Any place, Proc<void()>* attempt) {
    Text* reason = nullptr;
    if (!try_quietly(attempt, &reason)) parse_error(place, reason);
}

Form* open_source(File* file) {
    if (!elaborating_front_end) return file->vorn_open();  // no form names it: the program itself, say
    Form* source = nullptr;
    as_fault_of(nullptr, closure([&] { source = file->vorn_open(); }));
    return source;
}

File* file_named_by(Form* form, Text* name) {
    File* file = nullptr;
    as_fault_of(form, closure([&] { file = xresolve_filename(name); }));
    if (!file) parse_error(form, "No file is called ", name);  // a folder, say
    return file;
}

void elaborate_file(LoadedFile* file, OpenEnv* env) {
    Form* source = open_source(file->file);
    try_finally(
        [&] {
            FeState* state = make<DefaultFeState>(source, file, "native-code?"_key = NativeCodeSupported);
            placing_errors_by(state, [&] {
                elaborate_each_form(source, env, state);

                // Macros and form readers run here too, and what they make becomes part of the code.
                in_area(the_default_area(), [&] { state->finish_compilation(); });
            });
        },
        [&] { source->Recycle(); });
}

static void really_load(File* file, OpenEnv* env) {
    elaborate_file(make_in<LoadedFile>(the_default_area(), file), env);
}

void load(File* file, OpenEnv* env) {
    if (!NativeCodeSupported) return really_load(file, env);

    // An error that the reader raises is made in the scratch area, and must outlive it as the same object,
    // which its report knows it by: the area's memory then goes to the area outside.
    Context* owner = the_current_context();  // the file may leave another one current
    Area* scratch = get_area();
    const auto give_back = [&](Any thrown) {
        with_value(this_thread.context, owner, [&] {
            if (thrown.type && area_contains_pointer(scratch, thrown.value))
                merge_area(this_thread.current_area, scratch);
            return_area(scratch);
        });
    };
    try_catch([&] { in_area(scratch, [&] { really_load(file, env); }); },
              [&](Any thrown) {
                  give_back(thrown);
                  throw_value(thrown);
              });
    give_back(Any());
}

Any elaborate_from_text_body(Text* text, Key<Any, "env"> env) {
    return elaborate(make<TextReaderForm>(text), env.value_or(the_environment()).as<Env*>());
}

Vector* elaborate_form_body(Form* form, Env* env, FeState* state) {
    Buffer* pieces = get_buffer();

    // A line break right after a value belongs to the text that follows.
    bool after_value = false;
    for (;;) {
        const Any datum = after_value ? read_after_value(form) : form->Read();
        if (datum.is_void()) return pieces->take();

        after_value = false;
        if (Text* text = datum.try_as<Text*>()) {
            split_paragraphs(text, [&](Any piece) { pieces->put(piece); });
        } else if (const Any value = elaborate_value(datum, env, state); !value.is_void()) {
            pieces->put(value);
            after_value = true;
        }
    }
}

void declare_load() {
    define_constant(NativeCodeSupported, "NativeCodeSupported", true);
    define_constant("vorn-version", Any(vorn_version()));
    define_constant("VornInputPort", type_of<Form*>());
    define<really_load>("really-load");
    define<load>("load");
    define(elaborate_from_text, "elaborate-from-text");
    define<elaborate_form_body>("elaborate-form-body");
}

}  // namespace vorn
