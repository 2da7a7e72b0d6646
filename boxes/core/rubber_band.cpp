#include "boxes/core/rubber_band.h"

#include "boxes/core/view.h"
#include "gui/graphic_context.h"
#include "host/primitives.h"

namespace vorn {

// The window's own context, with its origin at the graphic's.
static GraphicContext* context_at(Graphic* graphic) {
    GraphicContext* gc = required_view(graphic)->gc;
    gc->set_x(graphic->to_window_x(0));
    gc->set_y(graphic->to_window_y(0));
    return gc;
}

void xor_screen_rect_body(Graphic* graphic, int x, int y) {
    context_at(graphic)->xor_screen_rect(x, y, x + graphic->graphic_get_width(),
                                         y + graphic->graphic_get_height(), true);
}

void rubberband_rectangle_body(Graphic* graphic, int left, int top, int right, int bottom,
                               Key<FRect*, "clip-diff-rect"> clip_diff_rect) {
    View* view = required_view(graphic);
    const FRect hole = clip_diff_rect.value() ? *clip_diff_rect.value() : FRect{};
    HXorSetClipping(view->root, 0, 0, view->graphic_get_width(), view->graphic_get_height(), hole.left,
                    hole.top, hole.right, hole.bottom);
    context_at(graphic)->xor_screen_rect(left, top, right, bottom, false);
    HXorSetClipping(view->root, -1, -1, -1, -1, -1, -1, -1, -1);
}

void rubberband_line_body(Graphic* graphic, int x1, int y1, int x2, int y2) {
    context_at(graphic)->rubberband_line(x1, y1, x2, y2);
}

void declare_rubber_bands() {
    define(xor_screen_rect, "xor-screen-rect");
    define(rubberband_rectangle, "rubberband-rectangle");
    define(rubberband_line, "rubberband-line");
}

}  // namespace vorn
