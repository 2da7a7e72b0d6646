#include <cstdio>

#include "host/contract.h"

namespace vorn {

#define DEFINE(constant) define_constant(#constant, constant)

// FNumpad0Key, FF1Key and the like, whose values are consecutive.
static void define_key_series(const char* family, int first_number, KeyCode first, KeyCode last) {
    for (int code = first; code <= last; ++code) {
        char name[32];
        std::snprintf(name, sizeof name, "F%s%dKey", family, first_number + code - first);
        define_constant(name, code);
    }
}

// clang-format off
static void declare_input_constants() {
    DEFINE(FButton1); DEFINE(FButton2); DEFINE(FButton3); DEFINE(FButton4); DEFINE(FButton5);
    DEFINE(FShift); DEFINE(FControl); DEFINE(FLock);
    DEFINE(FMod1); DEFINE(FMod2); DEFINE(FMod3); DEFINE(FMod4); DEFINE(FMod5);

    DEFINE(FClearKey); DEFINE(FEscKey); DEFINE(FPageUpKey); DEFINE(FPageDownKey); DEFINE(FEndKey); DEFINE(FHomeKey);
    DEFINE(FLeftArrowKey); DEFINE(FUpArrowKey); DEFINE(FRightArrowKey); DEFINE(FDownArrowKey);
    DEFINE(FSelectKey); DEFINE(FPrintKey); DEFINE(FExecuteKey); DEFINE(FPrintScrnKey); DEFINE(FInsertKey);
    DEFINE(FHelpKey); DEFINE(FAppsKey);
    DEFINE(FMultiplyKey); DEFINE(FAddKey); DEFINE(FSeparatorKey); DEFINE(FSubtractKey); DEFINE(FDecimalKey);
    DEFINE(FDivideKey); DEFINE(FNumlockKey); DEFINE(FScrollKey);
    DEFINE(FAttnKey); DEFINE(FCrselKey); DEFINE(FExselKey); DEFINE(FEreofKey); DEFINE(FPlayKey); DEFINE(FZoomKey);
    DEFINE(FNonameKey); DEFINE(FPa1Key); DEFINE(FOemClearKey);
    DEFINE(FShiftKey); DEFINE(FCtrlKey); DEFINE(FLockKey);
    define_key_series("Numpad", 0, FNumpad0Key, FNumpad9Key);
    define_key_series("F", 1, FF1Key, FF24Key);
    define_key_series("Mod", 1, FMod1Key, FMod5Key);
}
// clang-format on

void declare_events() {
    declare_input_constants();
    Class<"Event", Event>().field("hit", &Event::hit);
    Class<"WindowEvent", WindowEvent, Event>()
        .field("x", &WindowEvent::x)
        .field("y", &WindowEvent::y)
        .field("time", &WindowEvent::time)
        .field("state", &WindowEvent::state);
    Class<"PointerEvent", PointerEvent, WindowEvent>().field("button", &PointerEvent::button);
    Class<"KeyEvent", KeyEvent, WindowEvent>().field("key", &KeyEvent::key);
    Class<"DragEvent", DragEvent, WindowEvent>().field("effect", &DragEvent::effect);
}

}  // namespace vorn
