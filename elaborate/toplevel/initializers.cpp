#include "elaborate/elaborate.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/contexts.h"
#include "elaborate/toplevel/global_environment.h"

namespace vorn {

void declare_packages();
void declare_form_expanders();
void declare_macros();
void declare_quasiquote();
void declare_backtrace();
void declare_inspector();
void declare_context_procedures();
void declare_load();
void declare_console();

void declare_toplevel() {
    set_source_file("/vorn/elaborate/compile");
    define<InitVornEnv>("InitVornEnv");
    declare_packages();
    declare_form_expanders();
    set_source_file("/vorn/elaborate/macros");
    declare_macros();
    set_source_file("/vorn/elaborate/quasiquote");
    declare_quasiquote();
    set_source_file("/vorn/elaborate/debug");
    declare_backtrace();
    declare_inspector();
    set_source_file("/vorn/elaborate/elaborate");
    declare_context_procedures();
    declare_load();
    declare_console();
}

void start_global_environment() {
    InitVornEnv();
    SystemContext(vorn_env);
}

}  // namespace vorn
