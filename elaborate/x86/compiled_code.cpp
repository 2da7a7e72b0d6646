#include <cstring>

#include "elaborate/nodes/closure_node.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/x86/debug_info.h"
#include "elaborate/x86/instructions.h"
#include "kernel/contexts.h"
#include "kernel/string_buffer.h"
#include "runtime/code_memory.h"
#include "runtime/runtime.h"

namespace vorn {

static void init_backpatch(Backpatch* self, int address, LabelInst* label, Backpatch* next) {
    self->address = address;
    self->label = label;
    self->next = next;
}

static void init(CompiledCode* self, Area* area) {
    self->area = area;
    self->codebuf = get_string_buffer();
}

static void add_branch_backpatch(CompiledCode* self, LabelInst* label) {
    self->backpatches = make_in<Backpatch>(self->area, self->codebuf->len, label, self->backpatches);
}

static void patch_forward_branches(CompiledCode* self) {
    for (Backpatch* patch : chain(self->backpatches)) {
        const int displacement = patch->label->address - (patch->address + word_bytes);
        std::memcpy(self->codebuf->buf->data() + patch->address, &displacement, word_bytes);
    }
}

static Word install(std::string_view bytes) {
    std::uint8_t* code = allocate_code(the_default_area(), bytes.size());
    std::memcpy(code, bytes.data(), bytes.size());
    return to_word(code);
}

// The most code that one procedure may have. A text holds it while it is emitted, and no one instruction
// emits as much as the room left beside it.
constexpr int longest_procedure_code = max_object_bytes - (64 << 10);

Word emit_native_code(ProcState* ps) {
    CompiledCode* code = ps->code = ps->scratch<CompiledCode>(ps->area);
    return try_finally(
        [&] {
            for (Inst* inst : chain(ps->insts)) {
                if (code->codebuf->len > longest_procedure_code) [[unlikely]]
                    parse_error(ps->node, procedure_in_words(ps->node),
                                " is too long to compile: divide it into procedures");
                inst->emit(ps);
            }
            patch_forward_branches(code);
            ps->debug_info->code_size = code->codebuf->len;
            return install(code->codebuf->view());
        },
        [&] { release_string_buffer(code->codebuf); });
}

void declare_compiled_code() {
    Class<"Backpatch", Backpatch>()
        .field("next", &Backpatch::next)
        .field("label", &Backpatch::label)
        .field("address", &Backpatch::address)
        .init<init_backpatch>();
    Class<"CompiledCode", CompiledCode>()
        .field("codebuf", &CompiledCode::codebuf)
        .field("backpatches", &CompiledCode::backpatches)
        .field("area", &CompiledCode::area)
        .init<init>()
        .method<&CompiledCode::add_branch_backpatch, add_branch_backpatch>("add-branch-backpatch");
    define<emit_native_code>("emit-native-code");
}

}  // namespace vorn
