#include "boxes/core/frame.h"

#include <algorithm>

#include "boxes/core/defaults.h"
#include "boxes/core/window_edge.h"
#include "host/primitives.h"

namespace vorn {

namespace {

// How far the children reach along one axis, as they are and when stretched.
struct Extent {
    int least = 0;
    int most = 0;

    void include(int edge, int stretch) {
        least = std::max(least, edge);
        most = std::max(most, edge + stretch);
    }
    int stretch() const { return most - least; }
};

}  // namespace

static bool sets(Frame* self, Symbol* property) { return !self->get_property_local(property).is_void(); }
static bool sets_baseline(Frame* self) { return sets(self, "ascent"_sym) || sets(self, "descent"_sym); }

static int left_of(Frame* self, Graphic* child) { return child->x - self->x_origin; }
static int top_of(Frame* self, Graphic* child) { return child->y - self->y_origin; }

static void set_child_width(Frame* self, Graphic* child, int frame_width, bool may_shrink) {
    const int left = left_of(self, child);
    window_edge::with_room_from(left, [=] {
        const int width =
            window_edge::fitting_width(child, std::min(child->graphic_max_width(), frame_width - left));
        child->graphic_set_width(may_shrink ? width : std::max(width, child->graphic_min_width));
    });
}

static void stretch_child(Frame* self, Graphic* child, int frame_height) {
    const int room = frame_height - top_of(self, child) - child->graphic_get_min_height();
    child->graphic_stretch_vertical(std::max(std::min(child->graphic_v_stretch, room), 0));
}

static void take_baseline_of_first_child(Frame* self, int height) {
    Graphic* first = self->children;
    self->ascent = first ? top_of(self, first) + first->min_f_ascent : 0;
    self->descent = height - self->ascent;
}

static void rectangular_request_width(Frame* self) {
    const bool is_fixed = sets(self, "width"_sym);
    Extent right;
    for (Graphic* child : self->each_child()) {
        child->graphic_request_width();
        if (!is_fixed)
            right.include(left_of(self, child) + child->graphic_min_width, child->graphic_h_stretch);
    }
    self->min_width = self->local_property("width"_sym, right.least);
    self->h_stretch = self->local_property("h-stretch"_sym, right.stretch());
}

static void rectangular_set_width(Frame* self, int width) {
    const bool may_shrink = self->local_property<bool>("shrink-children?"_sym);
    const bool has_baseline = sets_baseline(self);
    const bool has_height = sets(self, "height"_sym);
    Extent bottom;
    for (Graphic* child : self->each_child()) {
        set_child_width(self, child, width, may_shrink);
        if (!has_baseline && !has_height)
            bottom.include(top_of(self, child) + child->graphic_get_min_height(), child->graphic_v_stretch);
    }

    const int height = self->local_property("height"_sym, bottom.least);
    if (has_baseline) {
        self->descent = self->local_property<int>("descent"_sym);
        self->ascent = self->local_property("ascent"_sym, has_height ? height - self->descent : 0);
    } else {
        take_baseline_of_first_child(self, height);
    }
    self->v_stretch = self->local_property("v-stretch"_sym, bottom.stretch());
}

static void rectangular_stretch_vertical(Frame* self, int extra_height) {
    const int old_height = self->ascent + self->descent;
    const int height = old_height + extra_height;
    for (Graphic* child : self->each_child()) stretch_child(self, child, height);

    if (!sets_baseline(self)) return take_baseline_of_first_child(self, height);
    self->ascent = static_cast<int>(std::int64_t{height} * self->ascent / std::max(old_height, 1));
    self->descent = height - self->ascent;
}

// Changes that stay inside the frame

static bool keeps_its_size(Frame* self, Graphic* changed_child) {
    if (!self->layout_valid || !sets(self, "width"_sym)) return false;
    return sets_baseline(self) || (sets(self, "height"_sym) && changed_child != self->children);
}

static void child_layout_changed(Frame* self, Graphic* child) {
    if (!layout_short_circuit || !keeps_its_size(self, child)) return self->invalidate_layout();
    self->invalidate();
    self->set_descendant_needs_layout();
}

// Inside a frame that cannot stretch there is no edge of the window to wrap to, here as in the width pass.
static void do_descendant_layout(Frame* self) {
    const bool may_shrink = self->local_property<bool>("shrink-children?"_sym);
    const int room = self->h_stretch == 0 ? window_edge::none : window_edge::room;
    window_edge::with_room(room, [=] {
        for (Graphic* child : self->each_child()) {
            if (!child->layout_valid) {
                child->graphic_request_width();
                set_child_width(self, child, self->rectangular_get_width(), may_shrink);
                stretch_child(self, child, self->rectangular_get_height());
            }
            if (child->descendant_needs_layout) child->do_descendant_layout();
        }
    });
    self->descendant_needs_layout = false;
}

static void property_changed(Frame* self, Symbol* name, Any value) {
    if (is_one_of(name, "width"_sym, "ascent"_sym, "descent"_sym, "height"_sym, "shrink-children?"_sym))
        self->invalidate_layout();
    self->property_changed.of<RectangularGraphic>(name, value);
}

Word SetTimer_body(Object* target, int milliseconds, Key<Any, "repeat"> repeat) {
    return HAddTimerEvent(target, milliseconds, repeat.value_or(0).as<int>());
}

void CancelTimer_body(Word handle) { HDeleteTimerEvent(handle); }

void declare_frame() {
    Class<"Frame", Frame, RectangularGraphic>()
        .init<init_as<RectangularGraphic>>()
        .override<property_changed>("property-changed")
        .override<child_layout_changed>("child-layout-changed")
        .override<do_descendant_layout>("do-descendant-layout")
        .override<rectangular_request_width>("rectangular-request-width")
        .override<rectangular_set_width>("rectangular-set-width")
        .override<rectangular_stretch_vertical>("rectangular-stretch-vertical");
    define(SetTimer, "SetTimer");
    define(CancelTimer, "CancelTimer");
}

}  // namespace vorn
