#include "elaborate/elaborate.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_form_compilers();
void declare_front_end_states();
void declare_compile();
void declare_form_lists();
void declare_simple_forms();
void declare_calls();
void declare_method_calls();
void declare_instantiation();
void declare_members();
void declare_elements();
void declare_assignment();
void declare_predicates();
void declare_arithmetic();
void declare_binding_syntax();
void declare_blocks();
void declare_global_variables();
void declare_lambda();
void declare_definitions();
void declare_define();
void declare_exceptions();
void declare_type_expressions();
void declare_methods();
void declare_class_builder();
void declare_class_def();
void declare_define_class();

void declare_syntax() {
    set_source_file("/vorn/elaborate/compile");
    declare_form_compilers();
    declare_front_end_states();
    declare_compile();
    declare_form_lists();
    declare_simple_forms();
    declare_calls();
    declare_method_calls();
    declare_instantiation();
    declare_members();
    declare_elements();
    declare_assignment();
    declare_predicates();

    set_source_file("/vorn/elaborate/arith");
    declare_arithmetic();

    set_source_file("/vorn/elaborate/block");
    declare_binding_syntax();
    declare_blocks();
    declare_global_variables();
    declare_lambda();
    declare_definitions();
    declare_define();
    declare_exceptions();

    set_source_file("/vorn/elaborate/types");
    declare_type_expressions();
    declare_methods();
    declare_class_builder();
    declare_class_def();
    declare_define_class();
}

}  // namespace vorn
