#include "tests/support/fuzz.h"

#include <sstream>

#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

std::string damaged(std::string bytes, std::size_t header_size, std::mt19937& random) {
    for (int edits = 1 + random() % 4; edits > 0; --edits)
        bytes[random() % (random() % 2 ? bytes.size() : std::min(bytes.size(), header_size))] =
            static_cast<char>(random());
    if (random() % 4 == 0) bytes.resize(random() % bytes.size());
    return bytes;
}

static bool has_faulted = false;
static int fault_address = 0;

static void watch_for_fault(Any message) { has_faulted |= message == Any("Dereferenced void pointer"_text); }
static void note_address(int pc, int) { fault_address = pc; }
static int skip_frames(int, int, int) { return false; }
static void skip_syntax_error(Text*, int, Text*) {}

std::string fault_in(Proc<void()>* attempt) {
    has_faulted = false;
    const ErrorReporting watching{true, closure<note_address>(), closure<skip_frames>(),
                                  closure<skip_syntax_error>()};
    with_value(error_reporting, watching, [=] {
        with_value(hooks.output_one, watch_for_fault, [=] { try_catch(*attempt, [](Any) {}); });
    });
    return has_faulted ? (std::ostringstream() << "fault at 0x" << std::hex << fault_address).str() : "";
}

}  // namespace vorn
