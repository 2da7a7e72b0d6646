#include "boxes/core/set.h"

namespace vorn {

Any list_remove_body(Any wanted, Any head, EqualityTest* matches, Proc<Any(Any)>* next,
                     Proc<void(Any, Any)>* set_next) {
    Any previous;
    for (Any link = head; link.is_true(); previous = std::exchange(link, (*next)(link))) {
        if (!(*matches)(link, wanted)) continue;
        if (previous.is_void()) return (*next)(link);
        (*set_next)(previous, (*next)(link));
        break;
    }
    return head;
}

static void init_node(SetNode* self, Any value) {
    self->value = value;
    self->next_node = nullptr;
}

static Any node_after(Any node) { return node.as<SetNode*>()->next_node; }
static void link_nodes(Any node, Any next) { node.as<SetNode*>()->next_node = next.as<SetNode*>(); }

static void add(Set* self, Any value) {
    auto* node = make<SetNode>(value);
    node->next_node = std::exchange(self->first_node, node);
}

static void remove_member(Set* self, Any value, Key<EqualityTest*> test) {
    EqualityTest* are_equal = test.value();
    auto* holds = closure([=](Any node, Any wanted) {
        const Any member = node.as<SetNode*>()->value;
        return are_equal ? (*are_equal)(member, wanted) : member == wanted;
    });
    self->first_node =
        list_remove(value, self->first_node, holds, closure<node_after>(), closure<link_nodes>())
            .as<SetNode*>();
}

static Any next(Set* self) {
    if (!self->pointer) return {};
    return std::exchange(self->pointer, self->pointer->next_node)->value;
}

static Any first(Set* self) {
    self->pointer = self->first_node;
    return next(self);
}

static void remove_all(Set* self) { self->first_node = self->pointer = nullptr; }

void declare_set() {
    Class<"Set", Set>()
        .field("first-node", &Set::first_node)
        .field("pointer", &Set::pointer)
        .method<&Set::add, add>("add")
        .method<&Set::remove, remove_member>("remove")
        .method<&Set::first, first>("first")
        .method<&Set::next, next>("next")
        .method<&Set::remove_all, remove_all>("remove-all");
    Class<"SetNode", SetNode>()
        .field("value", &SetNode::value)
        .field("next-node", &SetNode::next_node)
        .init<init_node>();
    define(list_remove, "list-remove");
}

}  // namespace vorn
