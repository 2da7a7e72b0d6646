#include "elaborate/nodes/call_nodes.h"

#include "elaborate/nodes/run_call.h"
#include "runtime/runtime.h"

namespace vorn {

Type* single_return_type(Node*, ProcType* type) {
    return type->ret_types->length == 1 ? type->ret_types->at(0) : nullptr;
}

Symbol* get_node_name(Node* node) {
    if (auto* local = try_cast<ReferenceNode>(node)) return local->b->name;
    if (auto* global = try_cast<StaticReferenceNode>(node)) return global->b->name;
    if (auto* captured = try_cast<ClosureReferenceNode>(node)) return captured->b->name;
    return ""_sym;
}

// The method that introduced the slot of the class's part that starts at that bit; a class's primary bases
// share its part, and each introduces slots of its own.
static Symbol* slot_name(Type* type, int part_bit_offset, int slot) {
    for (BaseClassEntry* part : chain(type->all_base_classes)) {
        if (part->offset != part_bit_offset) continue;
        for (Binding* member : chain(part->base_class->bindings))
            if (member->method && member->binder == part->base_class && member->offset == slot)
                return member->name;
    }
    return ""_sym;
}

Symbol* get_call_proc_name(Node* node) {
    if (auto* call = try_cast<CallNode>(node)) return get_node_name(call->proc);
    if (auto* call = try_cast<DispatchNode>(node))
        return slot_name(call->obj->type, call->mt_bit_offset, call->method_index);
    if (auto* call = try_cast<InvokeMethodNode>(node))
        return slot_name(call->class_, call->mt_bit_offset, call->method_index);
    if (auto* made = try_cast<NewInstanceNode>(node)) return made->itype->name;
    return ""_sym;
}

static void init_call(CallNode* self, Node* proc) {
    self->proc = proc;
    self->type = single_return_type(self, cast<ProcType>(proc->type));
}

static Types* call_result_types(CallNode* self) { return cast<ProcType>(self->proc->type)->ret_types; }

IN_LINE static Any run_procedure_call(CallNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    Any callee;
    if (!evaluate(self->proc, frame, control, callee)) return {};
    auto* type = static_cast<ProcType*>(self->proc->type);
    return perform_call({self, from_word<Closure*>(callee.value), type, self->arguments}, frame, control);
}

template <class MethodCall>
static void init_method_call(MethodCall* self, Node* obj, int mt_bit_offset, int method_index,
                             Type* method_type) {
    self->obj = obj;
    self->mt_bit_offset = mt_bit_offset;
    self->method_index = method_index;
    self->method_type = method_type;
    self->type = single_return_type(self, cast<ProcType>(method_type));
}

template <class MethodCall>
static Types* method_result_types(MethodCall* self) {
    return cast<ProcType>(self->method_type)->ret_types;
}

// A call of the method in the given instance's table. The receiver is the part that the table serves, as
// generated code passes it: a base that an object holds twice is entered through the copy that was called.
template <class MethodCall>
IN_LINE static Call method_call(MethodCall* self, Word instance, Word part) {
    const Closure* method =
        method_table(&memory_at<Word>(instance, self->mt_bit_offset))->entry(self->method_index);
    auto* type = static_cast<ProcType*>(self->method_type);
    return {self, method, type, self->arguments, true, {type->arg_types->data()[0], part}};
}

IN_LINE static Any run_dispatch(DispatchNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    Any receiver;
    if (!evaluate(self->obj, frame, control, receiver)) return {};
    if (!receiver.value) raise_void_reference(self);
    const Word instance = unbox(receiver, self->obj->type);
    return perform_call(method_call(self, instance, instance + self->mt_bit_offset / 8), frame, control);
}

static void init_invoke(InvokeMethodNode* self, Node* obj, int mt_bit_offset, int method_index,
                        Type* method_type, Type* owner) {
    init_method_call(self, obj, mt_bit_offset, method_index, method_type);
    self->class_ = owner;
}

static Any run_invoke(InvokeMethodNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    Any receiver;
    if (!evaluate(self->obj, frame, control, receiver)) return {};
    Type* part_type = static_cast<ProcType*>(self->method_type)->arg_types->data()[0];
    return run_call(method_call(self, self->class_->master, unbox(receiver, part_type)), frame, control);
}

void declare_call_nodes() {
    Class<"call-node", CallNode, Node>()
        .base(&CallNode::arguments)
        .field("proc", &CallNode::proc)
        .init<init_call>()
        .override<run_procedure_call>("run")
        .override<call_result_types>("mv-types");
    Class<"dispatch-node", DispatchNode, Node>()
        .base(&DispatchNode::arguments)
        .field("obj", &DispatchNode::obj)
        .field("mt-bit-offset", &DispatchNode::mt_bit_offset)
        .field("method-index", &DispatchNode::method_index)
        .field("method-type", &DispatchNode::method_type)
        .init<init_method_call<DispatchNode>>()
        .override<run_dispatch>("run")
        .override<method_result_types<DispatchNode>>("mv-types");
    Class<"invoke-method-node", InvokeMethodNode, Node>()
        .base(&InvokeMethodNode::arguments)
        .field("obj", &InvokeMethodNode::obj)
        .field("class", &InvokeMethodNode::class_)
        .field("mt-bit-offset", &InvokeMethodNode::mt_bit_offset)
        .field("method-index", &InvokeMethodNode::method_index)
        .field("method-type", &InvokeMethodNode::method_type)
        .init<init_invoke>()
        .override<run_invoke>("run")
        .override<method_result_types<InvokeMethodNode>>("mv-types");
    define<single_return_type>("single-return-type");
    define<get_node_name>("get-node-name");
    define<get_call_proc_name>("get-call-proc-name");
}

}  // namespace vorn
