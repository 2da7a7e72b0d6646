#include "boxes/text/selectable_text.h"

#include <algorithm>

#include "boxes/core/graphic.h"
#include "boxes/text/editable_text.h"
#include "boxes/text/selection_owner.h"
#include "boxes/text/simple_text.h"
#include "gui/graphic_context.h"

namespace vorn {

bool is_highlighted(const Graphic* text_graphic) {
    return text_graphic->local_property<bool>("highlight"_sym);
}

TextRange selected_range(const Graphic* text_graphic) {
    const auto* text = cast<TextProtocol>(text_graphic);
    const int length = text->get_length();
    if (length == 0) return {0, 0};

    const auto index_under = [&](Symbol* x, Symbol* y) {
        const int index =
            text->find_index(text_graphic->local_property<int>(x), text_graphic->local_property<int>(y));
        return std::clamp(index, 0, length - 1);
    };
    const int start = index_under("start-x"_sym, "start-y"_sym);
    const int stop = index_under("stop-x"_sym, "stop-y"_sym);
    return {std::min(start, stop), std::max(start, stop) + 1};
}

void invert_between(GraphicContext* gc, LinePoint start, LinePoint stop, int width) {
    const auto invert = [=](int left, int top, int right, int bottom) {
        if (left < right && top < bottom) gc->invert_rect(left, top, right, bottom);
    };
    if (start.top == stop.top) return invert(start.x, start.top, stop.x, stop.bottom);
    invert(start.x, start.top, width, start.bottom);
    invert(0, start.bottom, width, stop.top);
    invert(0, stop.top, stop.x, stop.bottom);
}

void highlight_between(Graphic* text_graphic, int start_x, int start_y, int stop_x, int stop_y) {
    remove_highlight(text_graphic);
    if (cast<TextProtocol>(text_graphic)->get_length() == 0) return;
    text_graphic->set_property("highlight"_key = true, "start-x"_key = start_x, "start-y"_key = start_y,
                               "stop-x"_key = stop_x, "stop-y"_key = stop_y);
    text_graphic->invalidate();
}

void remove_highlight(Graphic* text_graphic) {
    text_graphic->set_property("highlight"_key = false);
    text_graphic->invalidate();
}

Text* highlighted_text(Graphic* text_graphic) {
    if (!is_highlighted(text_graphic)) return ""_text;
    const TextRange range = selected_range(text_graphic);
    return range.is_empty() ? ""_text : cast<TextProtocol>(text_graphic)->subtext(range.start, range.count());
}

// SelectableText

static void selected(SelectableText* self, int start_x, int start_y, int stop_x, int stop_y) {
    self->deselected();
    highlight_between(cast<Graphic>(self), start_x, start_y, stop_x, stop_y);
}

static void deselected(SelectableText* self) { remove_highlight(cast<Graphic>(self)); }

static Text* copy_text(SelectableText* self) { return highlighted_text(cast<Graphic>(self)); }

static EditableText* editor_of(SelectableText* self) {
    auto* editor = try_cast<EditableText>(self);
    if (!editor) error("Object is not editable");
    return editor;
}

static Text* cut_text(SelectableText* self) { return editor_of(self)->cut_text(); }
static void paste_text(SelectableText* self, Text* text) { editor_of(self)->paste_text(text); }

// SelectEventHandler

static RasterSelectable* selectable(SelectEventHandler* self) { return cast<RasterSelectable>(self); }

static void drag_selection(SelectEventHandler* self, PointerEvent* event) {
    self->selectable()->selected(self->xclick, self->yclick, event->x, event->y);
}

static void pointer_press(SelectEventHandler* self, PointerEvent* event) {
    if (has_selection(self->selectable()) && (event->state & FShift)) {
        self->selecting = true;
        return self->drag_selection(event);
    }
    grab_selection(self->selectable());
    self->xclick = event->x;
    self->yclick = event->y;
    self->start_drag = true;
}

static void pointer_motion(SelectEventHandler* self, PointerEvent* event) {
    constexpr int tremor = 2;
    if (self->selecting)
        self->drag_selection(event);
    else if (self->start_drag)
        self->selecting =
            std::abs(event->x - self->xclick) > tremor || std::abs(event->y - self->yclick) > tremor;
}

static void pointer_release(SelectEventHandler* self, PointerEvent* event) {
    self->start_drag = false;
    if (!self->selecting) return;
    self->selecting = false;
    self->drag_selection(event);
}

void declare_selectable_text() {
    Class<"RasterSelectable", RasterSelectable>()
        .abstract<&RasterSelectable::selected>("selected")
        .method<&RasterSelectable::deselected, do_nothing>("deselected")
        .method<&RasterSelectable::copy_text, do_nothing>("copy-text")
        .method<&RasterSelectable::cut_text, do_nothing>("cut-text")
        .method<&RasterSelectable::paste_text, do_nothing>("paste-text");
    Class<"SelectableText", SelectableText, RasterSelectable>()
        .override<selected>("selected")
        .override<deselected>("deselected")
        .override<copy_text>("copy-text")
        .override<cut_text>("cut-text")
        .override<paste_text>("paste-text");
    Class<"SelectEventHandler", SelectEventHandler, EventHandler>()
        .field("xclick", &SelectEventHandler::xclick)
        .field("yclick", &SelectEventHandler::yclick)
        .bit("selecting?", BIT(selecting))
        .bit("start-drag?", BIT(start_drag))
        .override<pointer_press>("pointer-press")
        .override<pointer_motion>("pointer-motion")
        .override<pointer_release>("pointer-release")
        .method<&SelectEventHandler::selectable, selectable>("selectable")
        .method<&SelectEventHandler::drag_selection, drag_selection>("drag-selection");
}

}  // namespace vorn
