#include "boxes/widgets/dynamic_box.h"

#include "kernel/dynamic.h"

namespace vorn {

// The old graphic gives way only once the new one is known, so a failing computation leaves it in place.
static void refresh(DynamicBox* box) {
    box->current = box->add_object(child_from(box->dval->get_value()), 0, 0);
}

static void init(DynamicBox* self, Dynamic* value, Rest rest) {
    self->Table::init(rest, "cell-border-width"_key = 0);
    self->dval = value;
    refresh(self);

    // Nothing depends on this cell, so it is recomputed as soon as the value changes.
    auto* watcher = make<Dynamic>(Any(), "valid?"_key = false);
    watcher->thunk = closure([=]() -> Any {
        refresh(self);
        return nullptr;
    });
    value->add_parent(watcher);
}

void declare_dynamic_box() {
    Class<"DynamicBox", DynamicBox, Table>()
        .field("current", &DynamicBox::current)
        .field("dval", &DynamicBox::dval)
        .init<init>();
}

}  // namespace vorn
