#include "boxes/start_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "boxes/browser/main.h"
#include "boxes/toolkit.h"
#include "elaborate/elaborate.h"
#include "elaborate/toplevel/native_code.h"
#include "gui/gui.h"
#include "host/host.h"
#include "kernel/kernel.h"
#include "runtime/runtime.h"

namespace vorn {

void start_system(void* stack_base) {
    start_runtime(stack_base);
    declare_kernel();
    declare_host();
    declare_gui();
    host_init();
    declare_reader();
    declare_scopes();
    declare_nodes();
    declare_x86();
    declare_syntax();
    declare_toplevel();
    start_global_environment();
    start_toolkit();
}

// A file that was given the number of a closed standard stream would be read or written in its place.
static void fill_closed_standard_streams() {
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(stream, F_GETFD) < 0) open("/dev/null", O_RDWR);
}

// Every word reaches the program: the host has bounded the command line already.
static Array<Text*>* command_line(int count, const char* const* words) {
    auto* texts = new_array<Text*>(std::max(count, 1));
    for (int i = 0; i < texts->length; ++i) texts->at(i) = make_text(i == 0 ? "vorn" : words[i]);
    return texts;
}

void runtime_main(int count, const char* const* words) {
    fill_closed_standard_streams();
    start_system(__builtin_frame_address(0));

    const std::string_view first_argument = count > 1 ? words[1] : "";
    NativeCodeSupported = first_argument != "-i";
    vorn_main(command_line(count, words));
}

}  // namespace vorn
