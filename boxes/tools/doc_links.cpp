#include "boxes/tools/doc_links.h"

#include "boxes/core/defaults.h"
#include "boxes/text/simple_text.h"
#include "boxes/tools/doc_index.h"
#include "boxes/tools/doc_window.h"
#include "boxes/tools/text_evaluation.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/global_environment.h"
#include "host/primitives.h"
#include "kernel/format.h"
#include "kernel/lists.h"

namespace vorn {

PROCEDURE(expand_docref, Values<Any, Any>(List* arguments));  // the label and the query

// Links

static void init_link(Docref* self, Graphic* label, Any query, Key<Text*> summary) {
    self->Hbox::init();
    label->set_property("font-family"_key = "monospace"_text, "color"_key = blue, "underline?"_key = true);
    self->query = query;
    self->append_object(label);
    if (!summary.value()) return;

    self->set_property("spacing"_key = 5);
    Text* source = format_text("{paragraph ~a}", summary.value());
    self->append_object(elaborate_text(source, "env"_key = vorn_env).as<Graphic*>());
}

static void follow_link(Docref* self, PointerEvent*) { show_record(get_doc_graphic(self->query)); }

static Any display_name(Any name) {
    if (name.is<Symbol*>()) return name;
    const DottedName dotted = as_dotted_name(name);
    if (!dotted) parse_error(nullptr, "Bad docref ", name);
    return format_text("~p.~p", display_name(dotted.left), display_name(dotted.right));
}

Values<Any, Any> expand_docref_body(List* arguments) {
    const Any name = arguments ? arguments->first : Any();
    return {display_name(name), name};
}

static List* new_link_form(List* arguments, List* keywords) {
    const auto [label, query] = expand_docref(arguments);
    return make_list({"new"_sym, "Docref"_sym, list_of("quote"_sym, label), list_of("quote"_sym, query)},
                     keywords);
}

static Any expand_plain_link(List* arguments) { return new_link_form(arguments, nullptr); }

static Any expand_link_with_summary(List* arguments) {
    if (!arguments) parse_error(nullptr, "Bad docref ");
    return new_link_form(arguments->rest, list_of(list_of(infix_equal(), "summary"_sym, arguments->first)));
}

// Words

static void init_frame(WordPickFrame* self, Key<WordPicker*> word_picker, Rest rest) {
    self->word_picker = word_picker.value();
    self->Frame::init(rest);
}

static void pick_word(WordPickFrame* self, PointerEvent* event) {
    Graphic* hit = get_hit(event);
    auto* text = try_cast<TextProtocol>(hit);
    if (!text || !self->word_picker) return;
    const auto [x, y] = transform_coordinates(self, event->x, event->y, hit);
    (*self->word_picker)(text->pick_word(x, y));
}

void goto_word_doc_body(Text* word) {
    if (!word) return;
    if (Doc* record = get_doc_graphic(word))
        show_record(record);
    else
        HBell();
}

void declare_doc_links() {
    Class<"WordPickFrame", WordPickFrame, Frame>()
        .base(&WordPickFrame::events)
        .field("word-picker", &WordPickFrame::word_picker)
        .init<init_frame>()
        .override<pick_word>("pointer-press");
    Class<"Docref", Docref, Hbox>()
        .base(&Docref::events)
        .field("query", &Docref::query)
        .init<init_link>()
        .override<follow_link>("pointer-press");
    define(goto_word_doc, "goto-word-doc");
    define(expand_docref, "expand-docref");
}

void install_doc_link_macros() {
    declare_macro<expand_plain_link>("docref");
    declare_macro<expand_link_with_summary>("summary-docref");
}

}  // namespace vorn
