#include "elaborate/nodes/access_nodes.h"

#include "elaborate/nodes/evaluate.h"
#include "runtime/runtime.h"

namespace vorn {

static void init_aref(ArefNode* self, Node* array, Node* index, Type* element_type) {
    self->array = array;
    self->index = index;
    self->type = element_type;
}

static void init_aset(AsetNode* self, Node* array, Node* index, Node* value, Type* element_type) {
    self->array = array;
    self->index = index;
    self->value = value;
    self->type = element_type;
}

static void init_get_slot(GetSlotNode* self, Node* inst, int bit_offset, Type* field_type) {
    self->inst = inst;
    self->bit_offset = bit_offset;
    self->type = field_type;
}

static void init_set_slot(SetSlotNode* self, Node* inst, int bit_offset, Node* value, Type* field_type) {
    self->inst = inst;
    self->bit_offset = bit_offset;
    self->value = value;
    self->type = field_type;
}

static Any run_set_slot(SetSlotNode* self, EnvFrame* frame, CState* control) {
    Any instance, value;
    if (!evaluate(self->inst, frame, control, instance)) return {};
    if (!instance.value) raise_void_reference(self);
    if (!evaluate<1>(self->value, frame, control, value)) return {};
    blame(self);
    return store(self->type, unbox(instance, self->inst->type), self->bit_offset, value);
}

void declare_access_nodes() {
    Class<"aref-node", ArefNode, Node>()
        .field("array", &ArefNode::array)
        .field("index", &ArefNode::index)
        .init<init_aref>()
        .override<run_with<ArefNode, evaluate_element<1>>>("run")
        .abstract<&ArefNode::generate_bit_aref>("generate-bit-aref");
    Class<"aset-node", AsetNode, Node>()
        .field("array", &AsetNode::array)
        .field("index", &AsetNode::index)
        .field("value", &AsetNode::value)
        .init<init_aset>()
        .override<run_with<AsetNode, assign_element<1>>>("run")
        .abstract<&AsetNode::generate_bit_aset>("generate-bit-aset");
    Class<"get-slot-node", GetSlotNode, Node>()
        .field("inst", &GetSlotNode::inst)
        .field("bit-offset", &GetSlotNode::bit_offset)
        .init<init_get_slot>()
        .override<run_with<GetSlotNode, evaluate_field<1>>>("run");
    Class<"set-slot-node", SetSlotNode, Node>()
        .field("inst", &SetSlotNode::inst)
        .field("bit-offset", &SetSlotNode::bit_offset)
        .field("value", &SetSlotNode::value)
        .init<init_set_slot>()
        .override<run_set_slot>("run");

    set_shortcut<ArefNode>(Shortcut::element);
    set_shortcut<AsetNode>(Shortcut::element_assignment);
    set_shortcut<GetSlotNode>(Shortcut::field);
}

}  // namespace vorn
