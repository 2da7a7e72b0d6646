#include "boxes/tools/doc_pages.h"

#include "boxes/core/defaults.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/origin_check.h"
#include "boxes/documents/text_forms.h"
#include "boxes/text/verbatim.h"
#include "boxes/tools/doc_index.h"
#include "boxes/tools/doc_links.h"
#include "boxes/tools/doc_window.h"
#include "boxes/tools/source_viewer.h"
#include "boxes/tools/text_evaluation.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/widgets/button.h"
#include "boxes/widgets/menu.h"
#include "elaborate/reader/buffered_forms.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_lists.h"
#include "elaborate/toplevel/load.h"
#include "kernel/buffer.h"
#include "kernel/format.h"
#include "kernel/http_file.h"

namespace vorn {

PROCEDURE(doc_is_exported, int(Doc* record));
PROCEDURE(blue_classname, Graphic*(Symbol* name));
PROCEDURE(type_sig, Graphic*(Text* signature));
PROCEDURE(doc_name, Graphic*(Doc* record, Key<Symbol*, "class">));
PROCEDURE(elaborate_doc_string, Any(Text* prose, int show_text));
PROCEDURE(doc_name_graphic, Graphic*(Any name));
PROCEDURE(doc_string_graphic, Graphic*(Form* prose));

static Global<Symbol*> doc_selection;

int doc_is_exported_body(Doc* record) { return doc_selection == "all"_sym || length_of(record->doc) > 0; }

void set_doc_selection_body(Symbol* selection) {
    doc_selection = selection;
    show_record(get_doc_graphic(last_query));
}

// The parts of a page

template <class... Parts>
static Graphic* paragraph(const Parts&... parts) {
    return paragraph_expander(parts...).template as<Graphic*>();
}

Graphic* blue_classname_body(Symbol* name) { return make<Docref>(obj_to_graphic(name), name); }

Graphic* type_sig_body(Text* signature) { return paragraph(signature, "font-family"_key = "monospace"_text); }

Graphic* doc_name_body(Doc* record, Key<Symbol*, "class"> owner) {
    Text* name = owner.value() ? format_text("~a.~a", owner.value(), record->name) : record->name->pname;
    Graphic* label = paragraph(name, "font-family"_key = "monospace"_text);
    if (!record->source) return label;

    const auto show_source = [=] {
        show_source_file(xresolve_filename(record->source), "line"_key = record->line,
                         "highlight?"_key = false);
    };
    label->set_property("color"_key = red);
    return make<PopupMenu>("label"_key = label, labelled_item("Show Doc"_text, [=] { show_record(record); }),
                           labelled_item("Show Source"_text, show_source));
}

Any elaborate_doc_string_body(Text* prose, int show_text) {
    if (!show_text || length_of(prose) == 0) return ""_text;
    return paragraph(make<Tab>(8), " "_text, elaborate_from_text(format_text("paragraph ~a", prose)));
}

static Any prose_of(Doc* record, Key<int> show_text) {
    return elaborate_doc_string(record->doc, show_text.value_or(true));
}

// Pages

Graphic* primitive_page(Doc* self, Key<int> show_text) {
    return paragraph("Primitive "_text, doc_name(self), " "_text, prose_of(self, show_text));
}

Graphic* macro_page(MacroDoc* self, Key<int> show_text) {
    return paragraph("Special form "_text, doc_name(self), " "_text, prose_of(self, show_text));
}

Graphic* form_page(FormDoc* self, Key<int> show_text) {
    return paragraph("Text form {"_text, doc_name(self), " "_text, type_sig(self->sig), " \n\t\t\t"_text,
                     prose_of(self, show_text));
}

Graphic* method_page(MethodDoc* self, Key<int> show_text) {
    if (Symbol* owner = self->slot->owner)
        return paragraph(blue_classname(owner), " Method {"_text, doc_name(self, "class"_key = owner),
                         " "_text, type_sig(self->sig), " "_text, prose_of(self, show_text));
    return paragraph("Procedure {"_text, doc_name(self), "\t"_text, type_sig(self->sig), " \n\t\t\t"_text,
                     prose_of(self, show_text));
}

Graphic* variable_page(VariableDoc* self, Key<int> show_text) {
    return paragraph("Variable "_text, doc_name(self), ":"_text, type_sig(self->sig), " \n\t\t\t"_text,
                     prose_of(self, show_text));
}

Graphic* field_page(IvarDoc* self, Key<int> show_text) {
    Symbol* owner = self->slot->owner;
    return paragraph(blue_classname(owner), " Slot "_text, doc_name(self, "class"_key = owner), ":"_text,
                     type_sig(self->sig), " "_text, prose_of(self, show_text));
}

Graphic* method_entry(MethodDoc* self, Key<int> show_text) {
    return paragraph("{define {"_text, doc_name(self), " "_text, type_sig(self->sig), "}\n\t\t\t"_text,
                     prose_of(self, show_text));
}

Graphic* field_entry(IvarDoc* self, Key<int> show_text) {
    return paragraph(doc_name(self), ":"_text, type_sig(self->sig), " \n\t\t\t"_text,
                     prose_of(self, show_text));
}

Graphic* class_page(ClassDoc* self, Key<int> show_text) {
    Text* gap = "\n\t\t\t      "_text;
    const Any bases =
        show_text.value_or(true) ? paragraph("base classes: "_text, self->base_classes) : Any(""_text);
    Graphic* page =
        spaced_vbox(paragraph("Class "_text, doc_name(self), " "_text, type_sig(self->get_init_sig()), gap,
                              make<Tab>(4), gap, bases, gap, prose_of(self, show_text)));
    for (Any member : *self->bindings)
        if (doc_is_exported(member.as<Doc*>()))
            page->append_object(member.as<ClassSlot*>()->sub_frame(show_text));
    return page;
}

static Graphic* unfolding_name(ClassDoc* record, int show_text) {
    Graphic* page = nullptr;
    return make<ClickBox>(obj_to_graphic(record->name), closure([=](Any clicked) mutable {
                              auto* box = clicked.as<ClickBox*>();
                              if (page)
                                  box->remove_object(std::exchange(page, nullptr));
                              else
                                  page =
                                      box->add_object(record->doc_frame("show-text?"_key = show_text), 1, 0);
                          }));
}

Graphic* list_base_classes_body(ClassDoc* record, int show_text) {
    Graphic* name = unfolding_name(record, show_text);
    List* bases = record->base_records();
    if (!bases) return name;

    Graphic* tree = make<Vbox>(name);
    for (Any base : each(bases)) tree->append_object(list_base_classes(base.as<ClassDoc*>(), show_text));
    return tree;
}

// A page straight from the {doc name prose} forms of a source file

Graphic* doc_name_graphic_body(Any name) {
    if (name.is<Symbol*>()) return obj_to_graphic(name);
    const DottedName dotted = as_dotted_name(name.is<Form*>() ? form_to_list(name.as<Form*>()) : name);
    if (!dotted) error("Bad doc string ~a", name);
    return obj_to_graphic(format_text("~a.~a", dotted.left, dotted.right));
}

Graphic* doc_string_graphic_body(Form* prose) {
    return elaborate_text(format_text("{paragraph ~p}", form_to_text(prose))).as<Graphic*>();
}

static void append_doc_forms(Form* source, Graphic* page) {
    for (Any datum; !(datum = pop(source)).is_void();) {
        Form* form = datum.try_as<Form*>();
        if (!form || pop(form) != "doc"_sym) continue;
        Graphic* name = paragraph(doc_name_graphic(pop(form)), "color"_key = red);
        page->append_object(make<Hbox>(name, doc_string_graphic(form), "spacing"_key = 25));
    }
}

static Graphic* extract_docs(Text* file_name) {
    const Opened<Form> opened = vorn_open_with_origin(xresolve_filename(file_name));
    Graphic* page = spaced_vbox();
    const auto read = [&] {
        if (may_run_code_from(opened.origin)) append_doc_forms(opened.stream, page);
    };
    try_finally(read, [&] { opened.stream->Close(); });
    return page;
}

void declare_doc_pages() {
    define(set_doc_selection, "set-doc-selection");
    define(doc_is_exported, "doc-is-exported?");
    define(blue_classname, "blue-classname");
    define(type_sig, "type-sig");
    define(doc_name, "doc-name");
    define(elaborate_doc_string, "elaborate-doc-string");
    define(list_base_classes, "list-base-classes");
    define<extract_docs>("extract-docs");
    define(doc_name_graphic, "doc-name-graphic");
    define(doc_string_graphic, "doc-string-graphic");
    define_variable(doc_selection, "doc-selection", "public"_sym);
}

}  // namespace vorn
