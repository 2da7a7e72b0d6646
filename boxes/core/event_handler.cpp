#include "boxes/core/event_handler.h"

#include "runtime/files.h"

namespace vorn {

static int is_active(EventHandler*) { return true; }

static void pointer_dbl_clk(EventHandler* self, PointerEvent* event) { self->pointer_press(event); }

static Symbol* name_of_virtual_key(int code) {
    switch (code) {
        case 37: return "left"_sym;
        case 38: return "up"_sym;
        case 39: return "right"_sym;
        case 40: return "down"_sym;
        case 46: return "delete"_sym;
        default: return nullptr;
    }
}

static Symbol* name_of_keysym(int code) {
    switch (code) {
        case 0xff51: return "left"_sym;
        case 0xff52: return "up"_sym;
        case 0xff53: return "right"_sym;
        case 0xff54: return "down"_sym;
        default: return nullptr;
    }
}

Symbol* raw_key_body(int code) { return HIsWin32() ? name_of_virtual_key(code) : name_of_keysym(code); }

void declare_event_handler() {
    Class<"EventHandler", EventHandler>()
        .init<do_nothing>()
        .method<&EventHandler::is_active, is_active>("active?")
        .method<&EventHandler::enter, do_nothing>("enter")
        .method<&EventHandler::leave, do_nothing>("leave")
        .method<&EventHandler::pointer_press, do_nothing>("pointer-press")
        .method<&EventHandler::pointer_motion, do_nothing>("pointer-motion")
        .method<&EventHandler::pointer_release, do_nothing>("pointer-release")
        .method<&EventHandler::pointer_dbl_clk, pointer_dbl_clk>("pointer-dbl-clk")
        .method<&EventHandler::key_focus_in, do_nothing>("key-focus-in")
        .method<&EventHandler::key_focus_out, do_nothing>("key-focus-out")
        .method<&EventHandler::key_press, do_nothing>("key-press")
        .method<&EventHandler::key_release, do_nothing>("key-release")
        .method<&EventHandler::raw_key_press, do_nothing>("raw-key-press")
        .method<&EventHandler::raw_key_release, do_nothing>("raw-key-release");
    define(raw_key, "raw-key");
}

}  // namespace vorn
