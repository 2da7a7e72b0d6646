#include "boxes/widgets/dynamic_box.h"

#include <atomic>

#include "host/timers.h"
#include "kernel/dynamic.h"

namespace vorn {

static void show(DynamicBox* box, Graphic* shown) { box->current = box->add_object(shown, 0, 0); }

// The graphic tree belongs to the windows' thread, which may be laying the box out or painting it. So a
// change that another thread makes is computed there, where its errors belong, and the graphic that it gives
// waits in the box for the windows' thread to put it in place. Only the latest waits, and only the change
// that finds none waiting asks for a turn, which shows the newest graphic.
static void show_pending(DynamicBox* box) {
    if (Graphic* shown = std::atomic_ref(box->pending).exchange(nullptr)) show(box, shown);
}

// The old graphic gives way only once the new one is known, so a failing computation leaves it in place.
static void refresh(DynamicBox* box) {
    Graphic* shown = child_from(box->dval->get_value());
    if (is_windows_thread()) return show(box, shown);
    if (!std::atomic_ref(box->pending).exchange(shown))
        run_on_windows_thread(closure([=] { show_pending(box); }));
}

static void init(DynamicBox* self, Dynamic* value, Rest rest) {
    self->Table::init(rest, "cell-border-width"_key = 0);
    self->dval = value;
    show(self, child_from(value->get_value()));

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
        .field("pending", &DynamicBox::pending)
        .init<init>();
}

}  // namespace vorn
