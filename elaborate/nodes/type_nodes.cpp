#include "elaborate/nodes/type_nodes.h"

#include "elaborate/nodes/evaluate.h"
#include "runtime/runtime.h"

namespace vorn {

static void init_cast(CastNode* self, Node* value, Node* to_type) {
    self->value = value;
    self->to_type = to_type;
    Type* target = to_type->constant_type();
    self->type = target ? target : type_of<Any>();
}

Any cast_to_type(Any value, Type* type) { return kept_as(value, type); }

static Any run_cast(CastNode* self, EnvFrame* frame, CState* control) {
    Any target, value;
    if (!evaluate(self->to_type, frame, control, target)) return {};
    Type* type = from_word<Type*>(unbox(target, type_of<Type*>()));
    if (!evaluate(self->value, frame, control, value)) return {};
    blame(self);
    return cast_to_type(value, type);
}

static void init_isa(IsaNode* self, Node* isa_type, Node* value) {
    self->isa_type = isa_type;
    self->value = value;
    self->type = type_of<int>();
}

static Any run_isa(IsaNode* self, EnvFrame* frame, CState* control) {
    Any wanted, value;
    if (!evaluate(self->isa_type, frame, control, wanted)) return {};
    Type* type = from_word<Type*>(unbox(wanted, type_of<Type*>()));
    if (!evaluate(self->value, frame, control, value)) return {};
    return any_is_a(type, value.type);
}

static Type* type_word(Any value) { return value.type; }
static Word value_word(Any value) { return value.value; }
static Word word_at(Any address) { return memory_at<Word>(address.as<Word>(), 0); }
static int is_void(Any value) { return value.is_void(); }

// A node that applies a function to its one operand, and has that function's result type.
template <class Unary, Node* Unary::*operand, auto function>
struct UnaryNode {
    static void init(Unary* self, Node* given) {
        self->*operand = given;
        self->type = type_of<decltype(function(Any()))>();
    }

    static Any run(Unary* self, EnvFrame* frame, CState* control) {
        Any value;
        if (!evaluate(self->*operand, frame, control, value)) return {};
        blame(self);
        return function(value);
    }

    template <Name class_name, class Parent = Node>
    static void declare(const char* operand_name) {
        Class<class_name, Unary, Parent>()
            .field(operand_name, operand)
            .template init<init>()
            .template override<run>("run");
    }
};

void declare_type_nodes() {
    Class<"cast-node", CastNode, Node>()
        .field("value", &CastNode::value)
        .field("to-type", &CastNode::to_type)
        .init<init_cast>()
        .override<run_cast>("run");
    Class<"isa-node", IsaNode, PredicateNode>()
        .field("isa-type", &IsaNode::isa_type)
        .field("value", &IsaNode::value)
        .init<init_isa>()
        .override<run_isa>("run");
    UnaryNode<TypeofNode, &TypeofNode::value, type_word>::declare<"typeof-node">("value");
    UnaryNode<ValueofNode, &ValueofNode::value, value_word>::declare<"valueof-node">("value");
    UnaryNode<WordDerefNode, &WordDerefNode::pointer, word_at>::declare<"word-deref-node">("pointer");
    UnaryNode<ArrayLengthNode, &ArrayLengthNode::array, array_length_any>::declare<"array-length-node">(
        "array");
    UnaryNode<IsVoidNode, &IsVoidNode::value, is_void>::declare<"void?-node", PredicateNode>("value");
}

}  // namespace vorn
