#include "elaborate/x86/linearize.h"

#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/x86/debug_info.h"
#include "runtime/runtime.h"

namespace vorn {

void mark_line(ProcState* ps, int line) {
    if (line == ps->current_line) return;
    ps->add<LineNumberInst>(ps->debug_info->add_line_entry(line));
    ps->current_line = line;
}

Operand* linearize(Node* node, ProcState* ps, int cont) {
    if (is_nested_too_deeply()) parse_error(node, nested_too_deeply());
    const int enclosing_line = ps->current_line;
    if (node->has_source_info()) {
        if (node->line == 0) parse_error(node, "No line number");
        mark_line(ps, node->line);
    }

    // An expression whose value is dropped is still computed, with its calls and its checks: only a constant
    // or a read of a variable emits nothing then.
    Operand* result = node->linearize(ps, cont);

    if (cont == no_cont) return nullptr;
    if (cont == return_cont) {
        if (result && ps->node->must_return_explicitly())
            parse_error(node->source ? node : ps->node, procedure_in_words(ps->node),
                        " can end without return");
        return nullptr;
    }
    if (cont == normal_cont) {
        if (!result) parse_error(node, no_values_received);
        // What follows is the work of the expression that wanted this value.
        if (enclosing_line > 0) mark_line(ps, enclosing_line);
    }
    return result;
}

Operand* HeldValue::get() {
    if (!computed_at || assignments == ps->assignments) return operand;

    Inst* const following = computed_at->next;
    Inst* const last = ps->last_inst;
    Operand* copy = ps->new_temp(type);
    ps->last_inst = computed_at;
    generate_move(ps, operand, copy, type);
    if (following) {
        ps->last_inst->next = following;
        ps->last_inst = last;
    }
    computed_at = nullptr;
    return operand = copy;
}

Operand* allocate_instance(ProcState* ps, Type* type, Operand* area) {
    call_routine<default_make_instance>(ps, {area, type_operand(ps, type)});
    return take_result(ps, type_of<Object*>());
}

void declare_linearize() { define<linearize>("linearize"); }

}  // namespace vorn
