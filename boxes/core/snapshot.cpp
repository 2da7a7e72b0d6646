#include "boxes/core/snapshot.h"

#include <cstdlib>

#include "boxes/core/image.h"
#include "boxes/core/print.h"
#include "boxes/core/view.h"
#include "gui/graphic_context.h"
#include "host/primitives.h"
#include "kernel/printer.h"

namespace vorn {

PROCEDURE(render_bitmap_laid_out, HostBitmap*(Graphic* graphic, float scale, View* view));
PROCEDURE(render_bitmap_not_laid_out, HostBitmap*(Graphic* graphic, float scale));

// The picture of the graphic's box, which must lie within the hidden view's client area.
static HostBitmap* capture(Graphic* graphic, View* hidden, float scale) {
    FRect* box = graphic->clip_rect();
    auto* bitmap = make<HostBitmap>();
    HStartCreatingBitmap(hidden->root);
    graphic->repaint(box, make<GraphicContext>(hidden->root));
    HFinishCreatingBitmap(hidden->root, box->left, box->top, std::abs(box->width()), std::abs(box->height()),
                          scale, bitmap);
    return bitmap;
}

static void move_to_window_corner(Graphic* graphic) {
    FRect* box = graphic->clip_rect();
    graphic->place_at(graphic->x_window() - box->left, graphic->y_window() - box->top);
    box->assign(0, 0, box->width(), box->height());
    graphic->update_children_window_info();
}

HostBitmap* render_bitmap_laid_out_body(Graphic* graphic, float scale, View* view) {
    view->do_layout();
    const FRect* box = graphic->clip_rect();
    View* hidden = make<View>(nullptr, nullptr, "decorate?"_key = false, "width"_key = std::abs(box->width()),
                              "height"_key = std::abs(box->height()));
    return try_finally(
        [&] {
            move_to_window_corner(graphic);
            return capture(graphic, hidden, scale);
        },
        [&] {
            hidden->discard();
            graphic->update_window_info();
        });
}

HostBitmap* render_bitmap_not_laid_out_body(Graphic* graphic, float scale) {
    Graphic* parent = graphic->parent;
    Graphic* placeholder =
        parent ? parent->replace_object(graphic, make<Frame>("width"_key = 0, "height"_key = 0)) : nullptr;
    View* hidden = nullptr;
    return try_finally(
        [&] {
            invalidate_object(graphic);  // first, so that the window is made to the graphic's true size
            hidden = make<View>(graphic, nullptr, "decorate?"_key = false);
            return capture(graphic, hidden, scale);
        },
        [&] {
            if (graphic->parent) graphic->parent->remove_object(graphic);
            if (hidden) hidden->discard();
            invalidate_object(graphic);  // it was measured with the hidden view's fonts
            if (parent) parent->replace_object(placeholder, graphic);
        });
}

HostBitmap* render_bitmap_body(Graphic* graphic, Key<float, "scale"> scale) {
    if (View* view = graphic->enclosing_view())
        return render_bitmap_laid_out(graphic, scale.value_or(1), view);
    return render_bitmap_not_laid_out(graphic, scale.value_or(1));
}

void snapshot_body(Graphic* graphic, Key<float, "scale"> scale) {
    HostBitmap* bitmap = render_bitmap(graphic, "scale"_key = scale.value_or(0.5F));
    make<View>(make<Image>(bitmap), nullptr)->show();
}

// Says what it is asked to draw: an aid to finding out why a picture is wrong.
struct BitmapGraphicContext : GraphicContext {
    INIT(RootFrame* root);
};

static void init(BitmapGraphicContext* self, RootFrame* root) { self->GraphicContext::init(root); }

static void set_clip_rect_global(BitmapGraphicContext* self, FRect* clip) {
    output("set-clip-rect-global");
    self->set_clip_rect_global.of<GraphicContext>(clip);
}

static void fill_rect(BitmapGraphicContext* self, int left, int top, int right, int bottom, Any color) {
    output("filling rect x1=", left, ", x2=", right, ", y1=", top, ", y2=", bottom);
    self->fill_rect.of<GraphicContext>(left, top, right, bottom, color);
}

static void draw_text(BitmapGraphicContext* self, int x, int baseline, Text* text, int start, int count) {
    output("drawing text at x=", x, ", y=", baseline);
    self->draw_text.of<GraphicContext>(x, baseline, text, start, count);
}

void declare_snapshot() {
    define(render_bitmap, "render-bitmap");
    define(render_bitmap_laid_out, "render-bitmap-laid-out");
    define(render_bitmap_not_laid_out, "render-bitmap-not-laid-out");
    define(snapshot, "snapshot");
    Class<"BitmapGraphicContext", BitmapGraphicContext, GraphicContext>()
        .init<init>()
        .override<set_clip_rect_global>("set-clip-rect-global")
        .override<fill_rect>("fill-rect")
        .override<draw_text>("draw-text");
}

}  // namespace vorn
