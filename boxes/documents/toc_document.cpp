#include "boxes/documents/toc_document.h"

#include "boxes/core/scroll_box.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/table_of_contents.h"
#include "boxes/documents/text_forms.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/verbatim.h"
#include "boxes/widgets/markers.h"
#include "gui/color.h"
#include "kernel/access.h"
#include "kernel/any_ops.h"
#include "kernel/buffer.h"
#include "kernel/format.h"
#include "kernel/lists.h"

namespace vorn {

static void init_section(DocSection* self, Graphic* place, Graphic* caption) {
    self->place = place;
    self->toc_caption = caption;
}

static void add_child(DocSection* self, DocSection* child) { self->children = cons(child, self->children); }

static void reverse_children(DocSection* self) { self->children = reverse_in_place(self->children); }

static void init(TocDocument* self) { self->DefaultDocument::init(); }

static Text* section_number(TocDocument* self) { return format_text("~d", self->section); }

static Text* subsection_number(TocDocument* self) {
    return format_text("~d.~d", self->section, self->subsection);
}

static Text* subsubsection_number(TocDocument* self) {
    return format_text("~d.~d.~d", self->section, self->subsection, self->subsubsection);
}

// A caption shows the heading's first words. A heading left open may hold much of the page, headings
// included, so the copy ends before the graphic that would take it past this many.
constexpr int caption_graphics = 200;

// How many graphics the subtree holds, counted no further than the limit.
static int count_graphics(Graphic* top, int limit) {
    int count = 1;
    for (Graphic* child : top->each_child()) {
        if (count > limit) break;
        count += count_graphics(child, limit - count);
    }
    return count;
}

// A graphic has only one parent, and the heading needs the originals. Answers false where the room ran out.
static bool copy_with_graphics_cloned(Vector* items, Buffer* copy, int& room) {
    for (Any item : *items) {
        if (item.is<Graphic*>()) {
            auto* graphic = item.as<Graphic*>();
            const int size = count_graphics(graphic, room);
            if (size > room) return false;
            room -= size;
            item = graphic->clone_graphic();
        }
        if (item.is<Vector*>()) {
            Buffer* inner = get_buffer();
            const bool whole = copy_with_graphics_cloned(item.as<Vector*>(), inner, room);
            copy->put(inner->take());
            if (!whole) return false;
            continue;
        }
        copy->put(item);
    }
    return true;
}

static Vector* with_graphics_cloned(Vector* items) {
    Buffer* copy = get_buffer();
    int room = caption_graphics;
    copy_with_graphics_cloned(items, copy, room);
    return copy->take();
}

// The contents end after this many entries, with a line that says how many headings they leave out. Each
// costs a few kilobytes in the pane, and a page of nothing but headings would otherwise need hundreds of
// times its own size; its headings are numbered all the same.
constexpr int contents_entries = 2000;

static Graphic* number_place(TocDocument* document, Text* number) {
    return make<Verbatim>(number, "document"_key = document);
}

// The entry goes under the innermost section that is still open. None is made past the last.
static DocSection* add_entry(TocDocument* document, Graphic* place, Vector* title) {
    if (++document->headings > contents_entries) return nullptr;
    auto* entry = make<DocSection>(place, nobreak_expander(with_graphics_cloned(title)).as<Graphic*>());
    if (DocSection* outer =
            document->current_subsection ? document->current_subsection : document->current_section)
        outer->add_child(entry);
    else
        document->sections = cons(entry, document->sections);
    return entry;
}

static void close_section(DocSection*& open) {
    if (open) std::exchange(open, nullptr)->reverse_in_place();
}

static Graphic* heading(Graphic* place, Vector* title, float scale) {
    return paragraph_expander(para_sep_token, " "_text, place, " "_text, title, " "_text, para_sep_token,
                              "font-scale"_key = scale, "font-bold?"_key = true)
        .as<Graphic*>();
}

static Graphic* next_section(TocDocument* self, Vector* title) {
    ++self->section;
    self->subsection = self->subsubsection = 0;
    close_section(self->current_subsection);
    close_section(self->current_section);
    Graphic* place = number_place(self, self->section_number());
    self->current_section = add_entry(self, place, title);
    return heading(place, title, 1.6f);
}

static Graphic* next_subsection(TocDocument* self, Vector* title) {
    ++self->subsection;
    self->subsubsection = 0;
    close_section(self->current_subsection);
    Graphic* place = number_place(self, self->subsection_number());
    self->current_subsection = add_entry(self, place, title);
    return heading(place, title, 1.3f);
}

static Graphic* next_subsubsection(TocDocument* self, Vector* title) {
    ++self->subsubsection;
    Graphic* place = number_place(self, self->subsubsection_number());
    add_entry(self, place, title);
    return heading(place, title, 1.2f);
}

// The contents get a fifth of the spare width.
static Graphic* top_level_graphic(TocDocument* self) {
    FColor* pale_yellow = FAllocColor(65535, 65535, 49152);
    self->toc = make<Table>();
    auto* contents =
        make<Frame>(scrollbox(self->toc), "h-stretch"_key = 2000, "background"_key = pale_yellow);
    auto* page = make<Frame>(self->top_level_graphic.of<DefaultDocument>(), "h-stretch"_key = 8000);
    return hbox(contents, vrule("width"_key = 4), page);
}

// Below the last entry, and below the row that the sections under it unfold into.
static void add_left_out_line(TocDocument* self) {
    const int left_out = self->headings - contents_entries;
    auto* line = nobreak_expander(make<DirExpandMarker>("inactive"_sym), " "_text,
                                  make<Verbatim>(format_text("and ~d more", left_out)))
                     .as<Graphic*>();
    const auto* last = self->sections->first.as<DocSection*>();
    self->toc->add_object(line, self->toc->nrows + (last->children ? 1 : 0), 0);
}

static void finished_document(TocDocument* self, int scroll_position) {
    close_section(self->current_subsection);
    close_section(self->current_section);
    make_toc(self->toc, reverse(self->sections));
    if (self->headings > contents_entries) add_left_out_line(self);
    self->finished_document.of<DefaultDocument>(scroll_position);
}

void declare_toc_document() {
    Class<"DocSection", DocSection>()
        .field("children", &DocSection::children)
        .field("place", &DocSection::place)
        .field("toc-caption", &DocSection::toc_caption)
        .init<init_section>()
        .method<&DocSection::add_child, add_child>("add-child")
        .method<&DocSection::reverse_in_place, reverse_children>("reverse!");

    Class<"TocDocument", TocDocument, DefaultDocument>()
        .field("section", &TocDocument::section)
        .field("subsection", &TocDocument::subsection)
        .field("subsubsection", &TocDocument::subsubsection)
        .field("current-section", &TocDocument::current_section)
        .field("current-subsection", &TocDocument::current_subsection)
        .field("sections", &TocDocument::sections)
        .field("toc", &TocDocument::toc)
        .field("headings", &TocDocument::headings)
        .init<init>()
        .override<top_level_graphic>("top-level-graphic")
        .override<finished_document>("finished-document")
        .override<next_section>("next-section")
        .override<next_subsection>("next-subsection")
        .override<next_subsubsection>("next-subsubsection")
        .method<&TocDocument::section_number, section_number>("section-number")
        .method<&TocDocument::subsection_number, subsection_number>("subsection-number")
        .method<&TocDocument::subsubsection_number, subsubsection_number>("subsubsection-number");
}

}  // namespace vorn
