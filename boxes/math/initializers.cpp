#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_bracket_box();
void declare_equation();
void declare_math_boxes();
void declare_math_operators();
void enter_math_operators();

void declare_boxes_math() {
    set_source_file("/vorn/boxes/equations");
    declare_equation();
    declare_math_boxes();
    declare_bracket_box();
    declare_math_operators();
}

void start_boxes_math() { enter_math_operators(); }

}  // namespace vorn
