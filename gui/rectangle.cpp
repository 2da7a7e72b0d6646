#include "gui/rectangle.h"

#include <algorithm>

namespace vorn {

constinit static Lock pool_lock;

static FRect* take_from_pool(Context* context) {
    const Holding holding(pool_lock);
    FRect* rectangle = context->free_rectangles;
    if (rectangle) context->free_rectangles = rectangle->next;
    return rectangle;
}

FRect* make_rectangle(int left, int top, int right, int bottom) {
    Context* context = the_current_context();
    FRect* rectangle = take_from_pool(context);
    if (!rectangle) rectangle = allocate<FRect>(context->default_area);
    rectangle->assign(left, top, right, bottom);
    return rectangle;
}

FRect* allocate_rectangle_body(Key<int, "left"> left, Key<int, "top"> top, Key<int, "right"> right,
                               Key<int, "bottom"> bottom) {
    return make_rectangle(left.value(), top.value(), right.value(), bottom.value());
}

FRect* make_intersection(FRect* a, FRect* b) {
    FRect* result = make_rectangle(0, 0, 0, 0);
    a->intersect(b, result);
    return result;
}

static void free(FRect* self) {
    const Holding holding(pool_lock);
    self->next = std::exchange(the_current_context()->free_rectangles, self);
}

static void set(FRect* self, Key<int> left, Key<int> top, Key<int> right, Key<int> bottom) {
    self->assign(left.value_or(-1), top.value_or(-1), right.value_or(-1), bottom.value_or(-1));
}

static int intersect(FRect* self, FRect* other, FRect* result) {
    const int left = std::max(self->left, other->left);
    const int top = std::max(self->top, other->top);
    const int right = std::min(self->right, other->right);
    const int bottom = std::min(self->bottom, other->bottom);
    if (result) result->assign(left, top, right, bottom);
    return left < right && top < bottom;
}

static int enclose(FRect* self, FRect* other) {
    return other->left >= self->left && other->right <= self->right && other->top >= self->top &&
           other->bottom <= self->bottom;
}

static int contains_point(FRect* self, int x, int y) {
    return self->left <= x && x < self->right && self->top <= y && y < self->bottom;
}

int round_to_int(float value) { return float_to_int(to_word(value + 0.5F)); }

void declare_rectangle() {
    Class<"FRect", FRect>()
        .field("left", &FRect::left)
        .field("top", &FRect::top)
        .field("right", &FRect::right)
        .field("bottom", &FRect::bottom)
        .field("next", &FRect::next)
        .method<&FRect::free, free>("free")
        .method<&FRect::set, set>("set")
        .method<&FRect::intersect, intersect>("intersect")
        .method<&FRect::enclose, enclose>("enclose")
        .method<&FRect::contains_point, contains_point>("contains-point");
    define(allocate_rectangle, "allocate-rectangle");
    define<round_to_int>("round");
}

}  // namespace vorn
