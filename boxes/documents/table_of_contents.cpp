#include "boxes/documents/table_of_contents.h"

#include "boxes/core/scroll_box.h"
#include "boxes/core/view.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/text_forms.h"
#include "boxes/documents/toc_document.h"
#include "boxes/text/verbatim.h"
#include "boxes/widgets/button.h"
#include "boxes/widgets/markers.h"

namespace vorn {

struct TocClickBox : ClickBox {
    bool view_was_shown : 1;  // since the pointer came
    bool view_showing : 1;
    int : 0;

    INIT(Graphic* content, Action* action);
    METHOD(is_clipped, int());
};

// Stands in for a clipped entry, right on top of it.
struct TooltipFrame : Frame {
    TocClickBox* trigger;
    bool clicked : 1;
    int : 0;
    Base<EventHandler> events;

    INIT(Graphic* content, TocClickBox* trigger, Rest);
};

PROCEDURE(toc_link, Graphic*(Graphic* caption, Graphic* place));

static void init_stand_in(TooltipFrame* self, Graphic* content, TocClickBox* trigger, Rest rest) {
    self->Frame::init(content, rest);
    self->trigger = trigger;
}

static void close_window_of(TooltipFrame* stand_in) {
    stand_in->trigger->view_showing = false;
    if (View* window = get_view(stand_in)) window->destroy();
}

static void leave_stand_in(TooltipFrame* self, WindowEvent*) {
    if (!self->clicked) self->trigger->view_was_shown = false;
    close_window_of(self);
}

static void press_stand_in(TooltipFrame* self, PointerEvent*) {
    self->clicked = true;
    release_pointer_grab();  // the window will not be there for the release
    close_window_of(self);
    if (self->trigger->connected_to_root) (*self->trigger->thunk)(self);  // its page may have gone meanwhile
}

static void init_entry(TocClickBox* self, Graphic* content, Action* action) {
    self->ClickBox::init(content, action);
}

// By the boxes, since within a paragraph `graphic_width` is that of the whole line.
static int is_clipped(TocClickBox* self) {
    for (Graphic* outer = self->parent; outer; outer = outer->parent)
        if (outer->clip_rect()->right < self->clip_rect()->right) return true;
    return false;
}

static void show_in_full(TocClickBox* entry) {
    constexpr int border = 1;
    entry->view_was_shown = entry->view_showing = true;
    auto* stand_in = make<TooltipFrame>(entry->children->clone_graphic(), entry, "width"_key = entry->width,
                                        "height"_key = entry->rectangular_get_height(),
                                        "color"_key = "red"_sym, "underline?"_key = true,
                                        "border-style"_key = "black"_sym, "border-width"_key = border,
                                        "background"_key = entry->get_property("background"_sym));
    auto* window =
        make<View>(stand_in, get_view(entry), "window-type"_key = FMenuWindow, "decorate?"_key = false);
    const auto [x, y] = screen_coordinates(entry, 0, 0);
    window->set_position("x"_key = x - border, "y"_key = y - border);
    window->show();

    // A pointer that is gone before the window appears would never enter it, and so never leave it.
    window->x_deliver_enter_leave(stand_in);
}

static void enter_entry(TocClickBox* self, WindowEvent*) {
    if (self->view_showing) return;
    if (!self->view_was_shown && self->is_clipped())
        show_in_full(self);
    else
        self->set_one_property("color"_sym, "red"_sym);
    self->invalidate();
}

static void leave_entry(TocClickBox* self, WindowEvent*) {
    if (self->view_showing) return;
    self->view_was_shown = false;
    self->set_one_property("color"_sym, "black"_sym);
    self->invalidate();
}

static void scroll_page_to(Graphic* place) {
    auto* document = place->property<TocDocument*>("document"_sym);
    document->scroller->scroll_to_object(place, "vertical-only?"_key = true);
}

Graphic* toc_link_body(Graphic* caption, Graphic* place) {
    auto* link = make<TocClickBox>(caption, closure([=](Any) { scroll_page_to(place); }));
    link->set_one_property("underline?"_sym, true);
    return link;
}

static Graphic* indented_contents(List* sections) {
    constexpr int blanks = 4;
    return hbox(make<Tab>(blanks), make_toc(make<Table>(), sections), "spacing"_key = 0);
}

// A marker that puts the sections into that row of the table, and takes them out again.
static Graphic* folding_marker(Table* contents, int row_number, List* sections) {
    auto* marker = make<DirExpandMarker>("contracted"_sym);
    Action* toggle = closure([=](Any) {
        if (marker->state == "contracted"_sym) {
            marker->state = "expanded"_sym;
            contents->add_object(indented_contents(sections), row_number, 0);
        } else {
            marker->state = "contracted"_sym;
            contents->remove_object(contents->aref(row_number, 0));
        }
    });
    return make<TocClickBox>(marker, toggle);
}

Graphic* make_toc_body(Table* contents, List* sections) {
    contents->set_one_property("margin"_sym, 4);
    int row_number = 0;
    for (Any element : each(sections)) {
        auto* section = element.as<DocSection*>();
        Graphic* marker = section->children ? folding_marker(contents, row_number + 1, section->children)
                                            : make<DirExpandMarker>("inactive"_sym);
        const Any line = nobreak_expander(marker, " "_text, toc_link(section->toc_caption, section->place));
        contents->add_object(line.as<Graphic*>(), row_number, 0);
        row_number += section->children ? 2 : 1;
    }
    return contents;
}

void declare_table_of_contents() {
    Class<"TooltipFrame", TooltipFrame, Frame>()
        .base(&TooltipFrame::events)
        .field("trigger", &TooltipFrame::trigger)
        .bit("clicked?", BIT(clicked))
        .init<init_stand_in>()
        .override<leave_stand_in>("leave")
        .override<press_stand_in>("pointer-press");

    Class<"TocClickBox", TocClickBox, ClickBox>()
        .bit("view-was-shown?", BIT(view_was_shown))
        .bit("view-showing?", BIT(view_showing))
        .init<init_entry>()
        .method<&TocClickBox::is_clipped, is_clipped>("is-clipped?")
        .override<enter_entry>("enter")
        .override<leave_entry>("leave");

    define(toc_link, "toc-link");
    define(make_toc, "make-toc");
}

}  // namespace vorn
