#include "boxes/documents/hyper_link.h"

#include "boxes/browser/browser.h"
#include "boxes/core/defaults.h"

namespace vorn {

static void init(HyperLink* self, Text* target, Rest rest) {
    self->RasterBox::init(rest);
    self->u = target;
    self->set_property("underline?"_key = true);
}

// Only the colour is its own: a read of any other name may climb through a link as through a paragraph.
static Any get_property(HyperLink* self, Symbol* name, Key<Any, "default"> fallback) {
    if (name == "color"_sym) return self->get_property("link-color"_sym, fallback);
    return self->get_property.of<RasterBox>(name, fallback);
}

static void update(HyperLink* self) {
    const bool is_pressed = self->active && self->entered;
    const bool looks_pressed = !self->saved_color.is_void();
    if (is_pressed && !looks_pressed) {
        self->saved_color = self->get_property("link-color"_sym);
        self->set_property("link-color"_key = red);
    } else if (!is_pressed && looks_pressed) {
        self->set_property("link-color"_key = std::exchange(self->saved_color, nullptr));
    }
    self->invalidate();
}

static Browser* browser_of(HyperLink* self) { return self->property<Browser*>("browser"_sym); }

static void enter(HyperLink* self, WindowEvent*) {
    if (Browser* browser = browser_of(self)) browser->set_status_field(self->u ? self->u : ""_text);
    self->entered = true;
    self->update();
}

static void leave(HyperLink* self, WindowEvent*) {
    if (Browser* browser = browser_of(self)) browser->set_status_field(""_text);
    self->entered = false;
    self->update();
}

static void pointer_press(HyperLink* self, PointerEvent*) {
    self->active = true;
    self->update();
}

static void pointer_release(HyperLink* self, PointerEvent*) {
    self->active = false;
    self->update();

    Browser* browser = browser_of(self);
    if (!self->entered || !browser || !self->u) return;
    browser->load_file_from_anchor(self->u);
    browser->set_status_field(""_text);
}

void declare_hyper_link() {
    Class<"HyperLink", HyperLink, RasterBox>()
        .base(&HyperLink::events)
        .field("active", &HyperLink::active)
        .field("entered", &HyperLink::entered)
        .field("saved-color", &HyperLink::saved_color)
        .field("u", &HyperLink::u)
        .init<init>()
        .override<get_property>("get-property")
        .method<&HyperLink::update, update>("update")
        .override<enter>("enter")
        .override<leave>("leave")
        .override<pointer_press>("pointer-press")
        .override<pointer_release>("pointer-release");
    note_reads_plainly_but(FunctionBody<get_property>::code(), "color"_sym, type_of<RasterBox*>());
}

}  // namespace vorn
