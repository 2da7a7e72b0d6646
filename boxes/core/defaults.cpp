#include "boxes/core/defaults.h"

#include "boxes/core/graphic.h"
#include "gui/color.h"
#include "runtime/files.h"

namespace vorn {

void declare_defaults() {
    constexpr int full = FMaxIntensity;
    define_constant(gray, "gray", FAllocColor(46517, 45746, 46517));
    define_constant(black, "black", FAllocColor(0, 0, 0));
    define_constant(white, "white", FAllocColor(full, full, full));
    define_constant(pc_blue, "pc-blue", FAllocColor(0, 0, 36864));
    define_constant(red, "red", FAllocColor(full, 0, 0));
    define_constant(blue, "blue", FAllocColor(0, 0, full));

    define_variable(default_font_size, "default-font-size", HIsWin32() ? 12 : 14);
    define_constant(layout_short_circuit, "layout-short-circuit?", true);

    define_constant("TimerEvent", type_of<Word>(), BA_PUBLIC);
    define_constant("action-type", type_of<Action*>());
    define_constant("update-thunk-type", type_of<Proc<Any(Any)>*>());
}

}  // namespace vorn
