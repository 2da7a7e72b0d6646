#include "elaborate/elaborate.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_form();
void declare_file_forms();
void declare_buffered_forms();
void declare_data_forms();

void declare_reader() {
    set_source_file("/vorn/elaborate/forms");
    declare_form();
    declare_file_forms();
    declare_buffered_forms();
    declare_data_forms();
}

}  // namespace vorn
