#include "boxes/documents/document_types.h"

#include "boxes/browser/browser.h"
#include "boxes/browser/page_source.h"
#include "boxes/core/image.h"
#include "boxes/documents/document.h"
#include "boxes/documents/origin_check.h"
#include "boxes/text/verbatim.h"
#include "boxes/tools/error_dialog.h"
#include "elaborate/reader/form.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/toplevel/load.h"
#include "elaborate/toplevel/native_code.h"
#include "elaborate/toplevel/paragraphs.h"
#include "gui/color.h"
#include "gui/gif_reader.h"
#include "host/primitives.h"
#include "kernel/format.h"
#include "kernel/http_file.h"
#include "kernel/invoke.h"
#include "kernel/loaded_file.h"
#include "kernel/symbols.h"

namespace vorn {

PROCEDURE(incremental_document_graphic, void(File* origin, Form* form, Browser* browser));
PROCEDURE(new_elaborate_form_body, void(Form* form, Env* env, FeState* state, Browser* browser));

static Global<SymbolTable*> document_type_table;

Any register_document_type_body(Symbol* content_type, DocumentReader* reader) {
    document_type_table->put(content_type, reader);
    return nullptr;
}

// Vorn source

// A handler's error is no fault of the page, and is told. Only a request to reload, or a new page, is meant
// for the load.
bool yield_during_load(Browser* browser) {
    BrowserContext* page = browser ? browser->context : nullptr;
    try_catch([] { placing_errors_by(nullptr, [] { HDispatchWaitingEvents(); }); },
              [](Any thrown) {
                  if (!thrown.is<Exception*>() || thrown == reload_exception || thrown == page_left)
                      throw_value(thrown);
                  show_unreported_error(thrown);
              });
    return !browser || browser->context == page;
}

// Each yield lays the whole page out, so they come ever more rarely.
void new_elaborate_form_body_body(Form* form, Env* env, FeState* state, Browser* browser) {
    BrowserContext* page = browser->context;
    const auto add = [=](Any value) {
        if (browser->context == page) browser->cdoc->add_elaborated_form(value);
    };

    bool after_value = false;  // a line break right after a value belongs to the text that follows
    for (int count = 0, next_yield = 20; browser->context == page; ++count) {
        const Any datum = after_value ? read_after_value(form) : form->Read();
        if (datum.is_void()) return;

        if (Text* text = datum.try_as<Text*>()) {
            split_paragraphs(text, add);
            after_value = false;
        } else if (const Any value = elaborate_value(datum, env, state); !value.is_void()) {
            add(value);
            after_value = true;
        }
        if (count == next_yield) {
            next_yield *= 10;
            yield_during_load(browser);
        }
    }
}

// The page is shown as one text, and one longer than a text can hold is cut there, as a page past the
// browser's limit is cut at that.
static Graphic* as_plain_text(Form* form) {
    if (auto* source = try_cast<PageSource>(form)) source->limit = std::min(source->limit, longest_text);
    return make<Verbatim>(read_to_end(form));
}

static FeState* state_for(File* file, Form* form) {
    return make<DefaultFeState>(form, make<LoadedFile>(file), "native-code?"_key = NativeCodeSupported);
}

void incremental_document_graphic_body(File* origin, Form* form, Browser* browser) {
    BrowserContext* page = browser->context;
    const bool may_run = may_run_code_from(origin);
    if (browser->context != page) return;
    if (!may_run) return browser->cdoc->add_elaborated_form(as_plain_text(form));

    FeState* state = state_for(origin, form);
    set_working_directory(origin->make_anchor());
    the_current_context()->package = page->package;
    placing_errors_by(state, [&] {
        new_elaborate_form_body(form, the_environment(), state, browser);
        if (browser->context == page) state->finish_compilation();
    });
}

static Vector* elaborate_whole(File* origin, Form* form) {
    Document* outer_document = get_the_document();
    set_the_document(make<DefaultDocument>());  // for the file's own sections and images

    Vector* pieces = nullptr;
    const auto elaborate = [&] {
        FeState* state = state_for(origin, form);
        placing_errors_by(state, [&] {
            pieces = elaborate_form_body(form, the_environment(), state);
            state->finish_compilation();
        });
    };
    try_finally([&] { in_directory_of(origin, elaborate); }, [&] { set_the_document(outer_document); });
    return pieces;
}

static Vector* pieces_of(const Opened<Form>& opened, Form* form) {
    if (!may_run_code_from(opened.origin)) return vector_of(as_plain_text(form));
    return elaborate_whole(opened.origin, form);
}

Vector* file_graphic_body(File* file) {
    const Opened<Form> opened = vorn_open_with_origin(file);
    return try_finally([&] { return pieces_of(opened, opened.stream); }, [&] { opened.stream->Close(); });
}

Vector* file_graphic_with_turns(File* file, Browser* browser) {
    Opened<Form> opened{};
    const auto open = [&] {
        opened = vorn_open_with_origin(file);
        return std::pair{opened.stream, opened.stream->source};
    };
    return read_with_turns(browser, "answer", open,
                           [&](PageSource* source) { return pieces_of(opened, source); });
}

// The choice of a reader

static Graphic* as_picture(File* origin, Form* form) {
    FPixmap* picture = read_gif_from(form, 0, format_text("~a", origin));
    if (!picture) error("Could not read the GIF image ", origin, ": ", why_gif_failed());
    return make<Image>(picture);
}

void document_graphic_body(File* origin, Form* form, Browser* browser) {
    the_browser = browser;
    Symbol* type = form->ContentType();
    if (type == "application/vorn"_sym) return incremental_document_graphic(origin, form, browser);
    if (type == "image/gif"_sym) return browser->cdoc->add_elaborated_form(as_picture(origin, form));

    const Any reader = type ? document_type_table->get(type) : Any();
    if (reader.is_void())
        browser->cdoc->add_elaborated_form(as_plain_text(form));
    else
        call(reader, form, browser);
}

FColor* gif_color_body(int red, int green, int blue) {
    return FAllocColor(red * 256, green * 256, blue * 256);
}

void declare_document_types() {
    define(gif_color, "gif-color");
    define(register_document_type, "register-document-type");
    define(document_graphic, "document-graphic");
    define(incremental_document_graphic, "incremental-document-graphic");
    define(new_elaborate_form_body, "new-elaborate-form-body");
    define(file_graphic, "file-graphic");

    define_constant("text-color", gif_color(255, 255, 255));
    define_constant("accent-color", gif_color(0, 0, 153));
    define_constant("background-color", gif_color(147, 147, 147));
    define_constant(document_type_table, "document-type-table", make<SymbolTable>());
}

}  // namespace vorn
