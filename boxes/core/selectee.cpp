#include "boxes/core/selectee.h"

#include "boxes/core/data_sources.h"
#include "boxes/core/drag_container.h"

namespace vorn {

static void init(Selectee* self) {
    if (!is_a<Graphic>(self)) error("Selectee must be mixed into a Graphic");
    self->set_exports();
}

// A plain press on a member of the selection keeps the others, so that all can be dragged together.
static void pointer_press(Selectee* self, PointerEvent* event) {
    if (event->state & FControl) {
        self->is_selected ? self->deselect() : self->select();
    } else if (!self->is_selected) {
        if (DragContainer* container = self->find_container()) container->clear_selection();
        self->select();
    }
}

static void join_selection(Selectee* self) {
    if (DragContainer* container = self->find_container()) container->add_to_selection(self);
}

static void leave_selection(Selectee* self) {
    if (DragContainer* container = self->find_container()) container->remove_from_selection(self);
}

static DragContainer* find_container(Selectee* self) { return enclosing<DragContainer>(cast<Graphic>(self)); }

static void reparent(Selectee* self, Graphic* new_parent) {
    auto* graphic = cast<Graphic>(self);
    if (same_object(graphic->parent, new_parent)) return;
    self->deselect();
    if (graphic->parent) graphic->parent->remove_object(graphic);
    new_parent->append_object(graphic);
    self->select();
}

static Any unchanged(Any value) { return value; }
static void set_exports(Selectee* self) { self->export_as(class_of(self), closure<unchanged>()); }

static Any export_as(Selectee* self, Type* type, Proc<Any(Any)>* convert) {
    auto* format = make<DataSourceFormatLocal>(type, convert);
    format->next = std::exchange(self->exported_data_formats, format);
    return {};
}

static void init_dragee(Dragee* self) {
    self->xor_drag = false;
    self->Selectee::init();
}

static bool can_drag(Dragee*, int, int) { return true; }

static Values<int, int> get_mouse_offset(Dragee* self) {
    if (!self->drag_image) error("Attempt to call get-mouse-offset of Dragee when not dragging");
    return {self->drag_image->x_mouse_offset, self->drag_image->y_mouse_offset};
}

static Graphic* get_drag_image(Dragee* self) {
    auto* graphic = cast<Graphic>(self);
    self->xor_drag = true;
    return make<Frame>("height"_key = graphic->graphic_get_height(),
                       "width"_key = graphic->graphic_get_width(), "border-width"_key = 1,
                       "border-style"_key = "black"_sym);
}

static void init_drag_image(DragImage* self, Graphic* image, int x_mouse_offset, int y_mouse_offset) {
    self->Frame::init();
    self->append_object(image);
    self->x_mouse_offset = x_mouse_offset;
    self->y_mouse_offset = y_mouse_offset;
    self->initial_drag = true;
}

void declare_selectee() {
    Class<"DragImage", DragImage, Frame>()
        .field("x-mouse-offset", &DragImage::x_mouse_offset)
        .field("y-mouse-offset", &DragImage::y_mouse_offset)
        .field("old-x", &DragImage::old_x)
        .field("old-y", &DragImage::old_y)
        .bit("initial-drag?", BIT(initial_drag))
        .init<init_drag_image>()
        .override<do_nothing>("pick");
    Class<"Selectee", Selectee, EventHandler>()
        .bit("selected?", BIT(is_selected))
        .bit("invisible-to-select-all?", BIT(invisible_to_select_all))
        .field("exported-data-formats", &Selectee::exported_data_formats)
        .init<init>()
        .override<pointer_press>("pointer-press")
        .override<do_nothing>("pointer-release")
        .method<&Selectee::select, join_selection>("select")
        .method<&Selectee::on_select, do_nothing>("on-select")
        .method<&Selectee::on_delete, do_nothing>("on-delete")
        .method<&Selectee::deselect, leave_selection>("deselect")
        .method<&Selectee::on_deselect, do_nothing>("on-deselect")
        .method<&Selectee::find_container, find_container>("find-container")
        .method<&Selectee::reparent, reparent>("reparent")
        .method<&Selectee::set_exports, set_exports>("set-exports")
        .method<&Selectee::export_as, export_as>("export-as");
    Class<"Dragee", Dragee, Selectee>()
        .field("drag-image", &Dragee::drag_image)
        .bit("xor-drag?", BIT(xor_drag))
        .init<init_dragee>()
        .method<&Dragee::can_drag, can_drag>("can-drag?")
        .method<&Dragee::get_mouse_offset, get_mouse_offset>("get-mouse-offset")
        .method<&Dragee::get_drag_image, get_drag_image>("get-drag-image");
}

}  // namespace vorn
