#include <cstddef>

#include "runtime/class_layout.h"
#include "runtime/code_memory.h"
#include "runtime/runtime.h"

namespace vorn {

struct [[gnu::packed]] Trampoline {
    std::uint8_t subtract[3] = {0x81, 0x6C, 0x24};  // sub dword [esp + receiver], adjustment
    std::uint8_t receiver;
    int adjustment;
    std::uint8_t jump = 0xE9;  // jmp displacement
    Word displacement;
    Word target;  // never run, but seen by the collector, which takes a displacement for a number
    std::uint8_t padding[3] = {};
};

Word TrampolineCode(Word code, int adjustment, ProcType* type) {
    auto* trampoline =
        new (allocate_code(this_thread.system_area, sizeof(Trampoline), CodeRefers::to_code_only)) Trampoline;
    trampoline->receiver = word_bytes * (needs_hidden_result(type->ret_types) ? 2 : 1);
    trampoline->adjustment = adjustment;
    trampoline->displacement = code - (to_word(trampoline) + offsetof(Trampoline, target));
    trampoline->target = code;
    return to_word(trampoline);
}

void declare_trampoline() {
    define_constant("trampoline", type_of<StaticArray<Word, sizeof(Trampoline) / word_bytes>>());
    define<TrampolineCode>("TrampolineCode");
}

}  // namespace vorn
