#include "elaborate/nodes/run_call.h"
#include "elaborate/scopes/compile_errors.h"
#include "runtime/runtime.h"

namespace vorn {

Binding* initializer_of(Type* type) {
    Binding* member = get_binding_1(type, "init"_sym);
    return member && member->method ? member : nullptr;
}

static bool evaluate_area(Node* node, EnvFrame* frame, CState* control, Area*& area) {
    area = nullptr;
    if (!node) return true;
    Any value;
    if (!evaluate(node, frame, control, value)) return false;
    area = value.as<Area*>();
    return true;
}

static void init_new_instance(NewInstanceNode* self, Node* area, Type* itype) {
    self->area = area;
    self->type = self->itype = itype;
}

static Any run_new_instance(NewInstanceNode* self, EnvFrame* frame, CState* control) {
    Area* area;
    if (!evaluate_area(self->area, frame, control, area)) return {};
    const Any instance{self->itype, default_make_instance(area, self->itype)};
    const Binding* initializer = initializer_of(self->itype);
    // As in generated code, keywords may go unused, but a value given for nothing to take is a mistake.
    if (!initializer && length_of(self->arguments->args) > 1)
        runtime_error(self, "Arguments to new but no init method");
    if (initializer) {
        const Closure* method = method_table(from_word<Object*>(instance.value))->entry(initializer->offset);
        run_call({self, method, static_cast<ProcType*>(initializer->type), self->arguments, true, instance},
                 frame, control);
    }
    return instance;
}

static void init_make_array(MakeArrayNode* self, Node* area, Type* atype, Node* size) {
    self->area = area;
    self->type = self->atype = atype;
    self->size = size;
}

static Any run_make_array(MakeArrayNode* self, EnvFrame* frame, CState* control) {
    Area* area;
    Any size;
    if (!evaluate_area(self->area, frame, control, area) || !evaluate(self->size, frame, control, size))
        return {};
    blame(self);
    return {self->atype, make_array(area, self->atype, size.as<int>())};
}

static void init_make_static_array(MakeStaticArrayNode* self, Node* area, Type* atype) {
    self->area = area;
    self->type = self->atype = atype;
}

static Any run_make_static_array(MakeStaticArrayNode* self, EnvFrame* frame, CState* control) {
    Area* area;
    if (!evaluate_area(self->area, frame, control, area)) return {};
    return {self->atype, make_static_array(area, self->atype)};
}

void declare_allocation_nodes() {
    Class<"new-instance-node", NewInstanceNode, Node>()
        .base(&NewInstanceNode::arguments)
        .field("area", &NewInstanceNode::area)
        .field("itype", &NewInstanceNode::itype)
        .init<init_new_instance>()
        .override<run_new_instance>("run");
    Class<"make-array-node", MakeArrayNode, Node>()
        .field("area", &MakeArrayNode::area)
        .field("atype", &MakeArrayNode::atype)
        .field("size", &MakeArrayNode::size)
        .init<init_make_array>()
        .override<run_make_array>("run");
    Class<"make-static-array-node", MakeStaticArrayNode, Node>()
        .field("area", &MakeStaticArrayNode::area)
        .field("atype", &MakeStaticArrayNode::atype)
        .init<init_make_static_array>()
        .override<run_make_static_array>("run");
}

}  // namespace vorn
