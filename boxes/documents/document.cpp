#include "boxes/documents/document.h"

#include "boxes/core/frame.h"
#include "boxes/core/graphic.h"
#include "boxes/core/scroll_box.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/text_forms.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/raster_text.h"
#include "elaborate/toplevel/global_environment.h"
#include "elaborate/toplevel/macros.h"
#include "kernel/access.h"
#include "kernel/any_ops.h"
#include "kernel/format.h"
#include "kernel/hash_table.h"
#include "kernel/lists.h"
#include "kernel/name_space.h"
#include "kernel/symbols.h"

namespace vorn {

static Global<Document*> the_document;

Document* get_the_document_body() { return the_document; }
void set_the_document_body(Document* document) { the_document = document; }

// Document

static void init(Document* self, Graphic* document_graphic) {
    self->document_graphic = document_graphic;
    self->tag_table = make<SymbolTable>();
    self->image_table = make<HashTable>("hash-function"_key = closure<xname_hash>(),
                                        "hash-compare"_key = closure<xname_compare>());
}

static void set_tag(Document* self, Symbol* tag, Graphic* place) { self->tag_table->put(tag, place); }

static Graphic* get_top_level_graphic(Document* self) { return self->top_level = self->top_level_graphic(); }

static File* complete_anchor(Document*, Directory* base, Text* name) {
    return xresolve_filename(name, "base"_key = base);
}

// What the kinds of document share

template <class Self>
static void init_with_page(Self* self) {
    self->page = make<RasterPage>();
    self->Document::init(self->page);
}

// A value that is no text is shown by Graphic's own conversion, and not by the general cast from any: that
// passes a word through unchanged, so a form that answers one (a timer's handle, say) would have its number
// taken for a graphic.
template <class Self>
static void add_to_page(Self* self, Any value) {
    Text* text = value.try_as<Text*>();
    self->page->append_object(text ? make<RasterText>(text) : obj_to_graphic(value));
}

static Graphic* unadorned_graphic(Document* self) { return self->document_graphic; }

// DefaultDocument

static Graphic* scrolling_graphic(DefaultDocument* self) {
    return self->scroller =
               scrollbox(hbox(self->document_graphic, "margin"_key = 10, "border-width"_key = 2));
}

static int scroll_position(DefaultDocument* self) { return self->scroller->get_vertical_position(); }

static void scroll_to_tag(DefaultDocument* self, Symbol* tag) {
    if (auto* place = self->tag_table->get(tag).try_as<Graphic*>())
        self->scroller->scroll_to_object(place, "vertical-only?"_key = true);
}

// The page has no height yet, so the scroll box goes there once it is laid out.
static void restore_scroll_position(DefaultDocument* self, int position) {
    if (position <= 0) return;
    self->scroller->init_action =
        closure([=](Any box) { box.as<ScrollBox*>()->scroll_to("y"_key = position); });
    self->scroller->invalidate_layout();
}

template <int percent>
static Graphic* page_heading(DefaultDocument*, Vector* title) {
    return paragraph_expander(para_sep_token, " "_text, title, " "_text, para_sep_token,
                              "font-scale"_key = percent / 100.0f, "font-bold?"_key = true)
        .template as<Graphic*>();
}

// SlideDocument

template <int percent>
static Graphic* slide_heading(SlideDocument*, Vector* title) {
    return paragraph_expander(title, " "_text, para_sep_token, "font-scale"_key = percent / 100.0f,
                              "font-bold?"_key = true)
        .template as<Graphic*>();
}

// PlainDocument

static void init_plain(PlainDocument* self) { self->Document::init(make<Frame>()); }

static void add_to_frame(PlainDocument* self, Any value) {
    self->document_graphic->append_object(obj_to_graphic(value));
}

// The forms that work on the current document

static Any section(Rest title) { return get_the_document()->next_section(copy_vector(title.vector)); }
static Any subsection(Rest title) { return get_the_document()->next_subsection(copy_vector(title.vector)); }
static Any subsubsection(Rest title) {
    return get_the_document()->next_subsubsection(copy_vector(title.vector));
}

void set_document_properties_body(Rest properties) {
    get_the_document()->top_level->set_property(properties);
}

// {documentstyle Style} gives the page a new document of that class, and defines {the-document} to answer it.
static Any expand_documentstyle(List* arguments) {
    const Any style = car(arguments);
    List* accessor = list_of("define"_sym, typed_param(list_of("the-document"_sym), style),
                             list_of("return"_sym, list_of("get-the-document"_sym)));
    List* replacement =
        list_of(list_of(infix_dot(), "the-browser"_sym, "set-document"_sym), list_of("new"_sym, style));
    return list_of("splice"_sym, accessor, replacement);
}

void declare_documents() {
    Class<"Document", Document>()
        .field("document-graphic", &Document::document_graphic)
        .field("top-level", &Document::top_level)
        .field("scroller", &Document::scroller)
        .field("tag-table", &Document::tag_table)
        .field("image-table", &Document::image_table)
        .init<init>()
        .method<&Document::set_tag, set_tag>("set-tag")
        .method<&Document::scroll_to, do_nothing>("scroll-to")
        .abstract<&Document::get_vertical_scroll_position>("get-vertical-scroll-position")
        .abstract<&Document::add_elaborated_form>("add-elaborated-form")
        .method<&Document::get_top_level_graphic, get_top_level_graphic>("get-top-level-graphic")
        .abstract<&Document::top_level_graphic>("top-level-graphic")
        .method<&Document::finished_document, do_nothing>("finished-document")
        .method<&Document::complete_anchor, complete_anchor>("complete-anchor")
        .abstract<&Document::next_section>("next-section")
        .abstract<&Document::next_subsection>("next-subsection")
        .abstract<&Document::next_subsubsection>("next-subsubsection");

    Class<"DefaultDocument", DefaultDocument, Document>()
        .field("page", &DefaultDocument::page)
        .init<init_with_page<DefaultDocument>>()
        .override<scroll_to_tag>("scroll-to")
        .override<scroll_position>("get-vertical-scroll-position")
        .override<add_to_page<DefaultDocument>>("add-elaborated-form")
        .override<scrolling_graphic>("top-level-graphic")
        .override<restore_scroll_position>("finished-document")
        .override<page_heading<200>>("next-section")
        .override<page_heading<170>>("next-subsection")
        .override<page_heading<130>>("next-subsubsection");

    Class<"SlideDocument", SlideDocument, Document>()
        .field("page", &SlideDocument::page)
        .init<init_with_page<SlideDocument>>()
        .override<do_nothing>("scroll-to")
        .override<do_nothing>("get-vertical-scroll-position")
        .override<add_to_page<SlideDocument>>("add-elaborated-form")
        .override<unadorned_graphic>("top-level-graphic")
        .override<do_nothing>("finished-document")
        .override<slide_heading<160>>("next-section")
        .override<slide_heading<130>>("next-subsection")
        .override<slide_heading<120>>("next-subsubsection");

    Class<"PlainDocument", PlainDocument, Document>()
        .init<init_plain>()
        .override<do_nothing>("get-vertical-scroll-position")
        .override<add_to_frame>("add-elaborated-form")
        .override<unadorned_graphic>("top-level-graphic");

    define_variable(the_document, "*the-document*");
    define(get_the_document, "get-the-document");
    define(set_the_document, "set-the-document");
    define(set_document_properties, "set-document-properties");
    declare_form_expander<section>("section");
    declare_form_expander<subsection>("subsection");
    declare_form_expander<subsubsection>("subsubsection");
    declare_macro<expand_documentstyle>("documentstyle");
}

}  // namespace vorn
