// Code for calls, and for making instances and arrays. A null callee or receiver is left to the fault
// handler.
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/x86/call_arguments.h"
#include "runtime/runtime.h"

namespace vorn {

static Operand* handle_ret_value(Type* type, ProcState* ps, int cont) {
    return type && cont == normal_cont ? take_result(ps, type) : nullptr;
}

// A closure is like a method table whose only entry is at slot 0.
static void call_entry(ProcState* ps, Node* call, Operand* table, int slot, Type* type, Operand* receiver,
                       Type* receiver_type, Arguments* given) {
    const int words =
        linearize_call(ps, call, table, slot + 1, cast<ProcType>(type), receiver, receiver_type, given);
    ps->add<CallInst>(table, slot, words);
}

static Operand* linearize_procedure_call(CallNode* self, ProcState* ps, int cont) {
    // Anything but a global may be a variable that one of the arguments assigns.
    Operand* copy = is_a<StaticReferenceNode>(self->proc) ? nullptr : ps->new_temp(self->proc->type);
    Operand* callee = value_as(ps, self->proc, self->proc->type, copy);
    call_entry(ps, self, callee, 0, self->proc->type, nullptr, nullptr, self->arguments);
    return handle_ret_value(self->type, ps, cont);
}

// The header of the part that starts at that bit.
static Operand* method_table_of(ProcState* ps, Operand* instance, int part_offset) {
    return load_variable(ps, instance, part_offset - word_bits, type_of<Word>());
}

static Operand* linearize_dispatch(DispatchNode* self, ProcState* ps, int cont) {
    Operand* receiver = value_of(ps, self->obj);
    Operand* table = method_table_of(ps, receiver, self->mt_bit_offset);
    call_entry(ps, self, table, self->method_index, self->method_type, receiver, self->obj->type,
               self->arguments);
    return handle_ret_value(self->type, ps, cont);
}

static Operand* linearize_invoke_method(InvokeMethodNode* self, ProcState* ps, int cont) {
    Operand* receiver = value_of(ps, self->obj);
    Operand* master = load_variable(ps, type_operand(ps, self->class_), type_master_offset, type_of<Word>());
    Operand* table = method_table_of(ps, master, self->mt_bit_offset);
    call_entry(ps, self, table, self->method_index, self->method_type, receiver, self->obj->type,
               self->arguments);
    return handle_ret_value(self->type, ps, cont);
}

static Operand* area_operand(ProcState* ps, Node* area) {
    return area ? value_as(ps, area, type_of<Area*>()) : zero_operand;
}

static Operand* linearize_new_instance(NewInstanceNode* self, ProcState* ps, int) {
    Operand* instance = allocate_instance(ps, self->itype, area_operand(ps, self->area));
    if (Binding* init = initializer_of(self->itype))
        call_entry(ps, self, method_table_of(ps, instance, 0), init->offset, init->type, instance,
                   self->itype, self->arguments);
    else if (length_of(self->arguments->args) > 1)
        parse_error(self, "Arguments to new but no init method");
    return instance;
}

static Operand* linearize_make_array(MakeArrayNode* self, ProcState* ps, int) {
    HeldValue length = hold(ps, self->size, type_of<int>());
    Operand* area = area_operand(ps, self->area);
    call_routine<make_array>(ps, {area, type_operand(ps, self->atype), length.get()});
    return take_result(ps, self->atype);
}

static Operand* linearize_make_static_array(MakeStaticArrayNode* self, ProcState* ps, int) {
    call_routine<make_static_array>(ps, {area_operand(ps, self->area), type_operand(ps, self->atype)});
    return take_result(ps, self->atype);
}

void declare_call_code() {
    generate_with<"call-node", linearize_procedure_call>();
    generate_with<"dispatch-node", linearize_dispatch>();
    generate_with<"invoke-method-node", linearize_invoke_method>();
    generate_with<"new-instance-node", linearize_new_instance>();
    generate_with<"make-array-node", linearize_make_array>();
    generate_with<"make-static-array-node", linearize_make_static_array>();
    define<handle_ret_value>("handle-ret-value");
}

}  // namespace vorn
