#include "boxes/canvas/drawing_tools.h"

#include <algorithm>
#include <cstdlib>

#include "boxes/canvas/canvas_text.h"
#include "boxes/canvas/selected_box.h"
#include "boxes/canvas/shapes.h"
#include "boxes/core/rubber_band.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/documents/file_box.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/typed_names.h"
#include "boxes/text/text_field.h"
#include "boxes/widgets/radio_buttons.h"

namespace vorn {

PROCEDURE(outline_rectangle, void(EditCanvas*, Graphic* surface, int x, int y));
PROCEDURE(outline_line, void(EditCanvas*, Graphic* surface, int x, int y));
PROCEDURE(instantiate_rectangle, Graphic*(EditCanvas*, Graphic* surface, int dx, int dy));
PROCEDURE(instantiate_circle, Graphic*(EditCanvas*, Graphic* surface, int dx, int dy));
PROCEDURE(instantiate_text, Graphic*(EditCanvas*, Graphic* surface, int dx, int dy));
PROCEDURE(instantiate_line, Graphic*(EditCanvas*, Graphic* surface, int dx, int dy));
PROCEDURE(instantiate_embedded, Graphic*(EditCanvas*, Graphic* surface, int dx, int dy));

// Outlines

void toggle_rectangle_outline(EditCanvas* canvas, Graphic* surface) {
    rubberband_rectangle(surface, canvas->startx, canvas->starty, canvas->currentx, canvas->currenty);
}

static void toggle_line_outline(EditCanvas* canvas, Graphic* surface) {
    rubberband_line(surface, canvas->startx, canvas->starty, canvas->currentx, canvas->currenty);
}

static void move_outline(void (*toggle)(EditCanvas*, Graphic*), EditCanvas* canvas, Graphic* surface, int x,
                         int y) {
    toggle(canvas, surface);
    canvas->currentx = x;
    canvas->currenty = y;
    toggle(canvas, surface);
}

void outline_rectangle_body(EditCanvas* canvas, Graphic* surface, int x, int y) {
    move_outline(toggle_rectangle_outline, canvas, surface, x, y);
}

void outline_line_body(EditCanvas* canvas, Graphic* surface, int x, int y) {
    move_outline(toggle_line_outline, canvas, surface, x, y);
}

// New objects

template <class Shape>
static Graphic* instantiate_filled(EditCanvas* canvas, Graphic* surface, int dx, int dy) {
    toggle_rectangle_outline(canvas, surface);
    return make<Shape>("width"_key = std::abs(dx), "height"_key = std::abs(dy),
                       "background"_key = canvas->fill_color, "color"_key = canvas->draw_color);
}

Graphic* instantiate_rectangle_body(EditCanvas* canvas, Graphic* surface, int dx, int dy) {
    return instantiate_filled<Rectangle>(canvas, surface, dx, dy);
}

Graphic* instantiate_circle_body(EditCanvas* canvas, Graphic* surface, int dx, int dy) {
    return instantiate_filled<Circle>(canvas, surface, dx, dy);
}

Graphic* instantiate_line_body(EditCanvas* canvas, Graphic* surface, int dx, int dy) {
    toggle_line_outline(canvas, surface);
    return make<Line>("width"_key = dx, "height"_key = dy, "color"_key = canvas->draw_color);
}

// A click gives no width to wrap the text in, so its box reaches to the canvas's right edge, with the frame
// that is drawn around it while it is selected.
static int width_of_new_text(EditCanvas* canvas, int dx) {
    constexpr int least_width_after_click = 100;
    if (dx != 0) return std::abs(dx);
    const int room = canvas->get_property("width"_sym).as<int>() - canvas->startx - knob_size;
    return std::max(room, least_width_after_click);
}

Graphic* instantiate_text_body(EditCanvas* canvas, Graphic* surface, int dx, int) {
    toggle_rectangle_outline(canvas, surface);
    return make<CanvasTextBox>("width"_key = width_of_new_text(canvas, dx),
                               "font-family"_key = canvas->font_family, "font-bold?"_key = canvas->font_bold,
                               "font-italic?"_key = canvas->font_italic, "font-size"_key = canvas->font_size,
                               "color"_key = canvas->draw_color, "bullet"_key = canvas->bullet,
                               "indent"_key = canvas->indent);
}

Graphic* instantiate_embedded_body(EditCanvas* canvas, Graphic* surface, int dx, int dy) {
    toggle_rectangle_outline(canvas, surface);
    auto* file = make<TextField>("size"_key = 40, "label"_key = "fname"_sym, "name"_key = "fname"_sym);
    auto* scroll =
        make<RadioButtons>("none"_sym, "vertical"_sym, "horizontal"_sym, "both"_sym, "value"_key = "none"_sym,
                           "label"_key = "scroll"_sym, "name"_key = "scroll"_sym);
    if (popup_dialogue(spaced_vbox(hbox("File: "_text, file), hbox("Scroll: "_text, scroll))) != "ok"_sym)
        return nullptr;
    auto* name = file->widget->get_value().as<Text*>();
    if (length_of(name) == 0) return nullptr;
    return make<FileBox>(file_typed_as(name), "width"_key = std::abs(dx), "height"_key = std::abs(dy),
                         "scroll-type"_key = scroll->active->get_value());
}

void take_up_tool(EditCanvas* canvas, Any mode) {
    const struct {
        Symbol* mode;
        DragAction* drag;
        ReleaseAction* release;
    } tools[] = {
        {"select"_sym, outline_rectangle, canvas->release_action},
        {"rectangle"_sym, outline_rectangle, instantiate_rectangle},
        {"circle"_sym, outline_rectangle, instantiate_circle},
        {"line"_sym, outline_line, instantiate_line},
        {"text"_sym, outline_rectangle, instantiate_text},
        {"embed"_sym, outline_rectangle, instantiate_embedded},
    };
    for (const auto& tool : tools) {
        if (mode != tool.mode) continue;
        canvas->drag_action = tool.drag;
        canvas->release_action = tool.release;
    }
}

void declare_drawing_tools() {
    define(outline_rectangle, "outline-rectangle");
    define(outline_line, "outline-line");
    define(instantiate_rectangle, "instantiate-rectangle");
    define(instantiate_circle, "instantiate-circle");
    define(instantiate_text, "instantiate-text");
    define(instantiate_line, "instantiate-line");
    define(instantiate_embedded, "instantiate-embedded");
}

}  // namespace vorn
