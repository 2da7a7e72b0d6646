// Edits of the tree. Each makes its checks before it changes a link, and leaves a subtree connected exactly
// if its parent is.
#include <atomic>

#include "boxes/core/graphic_methods.h"
#include "boxes/core/table.h"
#include "boxes/core/view.h"
#include "kernel/any_ops.h"
#include "kernel/printer.h"

namespace vorn {

// Programs can write the links, so no edit is trusted to keep `last_appended` true. It is believed only as
// far as it is still a child.
Graphic* Graphic::last_child() const {
    Graphic* last = last_appended && last_appended->parent == this ? last_appended : children;
    while (last && last->next) last = last->next;
    return last;
}

View* Graphic::enclosing_view() const { return property<View*>("view"_sym); }

}  // namespace vorn

namespace vorn::graphic_tree {

static Graphic*& link_to(Graphic* self, Graphic* child) {
    for (Graphic** link = &self->children; *link; link = &(*link)->next)
        if (*link == child) return *link;
    error("Attempt to call remove-object on non-child");
}

static Graphic*& link_at_end(Graphic* self) {
    Graphic* last = self->last_child();
    return last ? last->next : self->children;
}

// Counts the edits of links, after which a root that was found may no longer be the root.
static std::atomic<unsigned> links_edited = 0;

}  // namespace vorn::graphic_tree

namespace vorn {

unsigned link_edits() { return graphic_tree::links_edited.load(std::memory_order_relaxed); }

}  // namespace vorn

namespace vorn::graphic_tree {

void count_link_edit() { links_edited.fetch_add(1, std::memory_order_relaxed); }

// The moves noted in a tree hold for the links it has (window_places.h).
static void before_editing_links(Graphic* self) {
    count_link_edit();
    if (self->connected_to_root) window_places::settle_tree_of(self);
}

static void link_in(Graphic* self, Graphic*& link, Graphic* child) {
    before_editing_links(self);
    child->parent = self;
    child->placed_apart = false;
    child->next = std::exchange(link, child);
    if (!child->next) self->last_appended = child;
    // A change inside a frame of fixed size has been reported only to the ancestors that it had then.
    if (child->descendant_needs_layout) self->set_descendant_needs_layout();
}

static void link_out(Graphic* self, Graphic*& link) {
    before_editing_links(self);
    Graphic* child = std::exchange(link, link->next);
    child->parent = nullptr;
    child->next = nullptr;
    if (self->last_appended == child) self->last_appended = nullptr;
}

// Makes a graphic ready to become a child.
static Graphic* detached(Graphic* self, Graphic* child) {
    if (!child) return make<Nothing>();
    for (Graphic* ancestor = self; ancestor; ancestor = ancestor->parent)
        if (ancestor == child) error("Attempt to put a graphic inside itself: ", child);
    if (child->parent) child->parent->remove_object(child);
    return child;
}

// A hook may run a dialog, and the window must not paint a subtree that is half connected.
static void connect(Graphic* self, Graphic* child) {
    if (!self->connected_to_root) return;
    if (View* view = self->enclosing_view())
        view->without_repainting([&] { child->notify_root_connection(true); });
    else
        child->notify_root_connection(true);
}

static void disconnect(Graphic* child) {
    if (child->connected_to_root) child->notify_root_connection(false);
}

static Graphic* adopt(Graphic* self, Graphic*& link, Graphic* child) {
    link_in(self, link, child);
    try_finally([&] { connect(self, child); }, [&] { self->invalidate_layout(); });
    return child;
}

Graphic* append_object(Graphic* self, Graphic* child) {
    child = detached(self, child);
    return adopt(self, link_at_end(self), child);
}

static bool has_child_other_than(Graphic* self, Graphic* child) {
    return self->children && (self->children != child || child->next);
}

Graphic* insert_object(Graphic* self, Graphic* child, Key<Graphic*> before, Key<Any> after) {
    const bool goes_after = !after.value().is_void();
    Graphic* neighbour = goes_after ? after.value().try_as<Graphic*>() : before.value();
    if (!has_child_other_than(self, child) || (!goes_after && !neighbour)) return append_object(self, child);

    if (!neighbour || neighbour->parent != self)
        error(goes_after ? "Inserting after object with wrong parent"
                         : "Inserting before object with wrong parent");
    if (neighbour == child) return child;

    child = detached(self, child);
    return adopt(self, goes_after ? neighbour->next : link_to(self, neighbour), child);
}

void remove_object(Graphic* self, Graphic* child) {
    link_to(self, child)->invalidate_layout();  // while its ancestors can still hear of it
    link_out(self, link_to(self, child));
    disconnect(child);
}

Graphic* replace_object(Graphic* self, Graphic* old_child, Graphic* new_child) {
    if (link_to(self, old_child) == new_child) return new_child;
    output("invalidating old");
    old_child->invalidate_layout();
    output("finished invalidating old");

    new_child = detached(self, new_child);
    Graphic*& link = link_to(self, old_child);
    link_out(self, link);
    link_in(self, link, new_child);
    disconnect(old_child);
    connect(self, new_child);

    output("About to invalidate again");
    output("finished invalidate again");
    return new_child;
}

void raise_child(Graphic* self, Graphic* child) {
    if (child == self->last_child()) return;
    self->remove_object(child);
    self->append_object(child);
}

void lower_child(Graphic* self, Graphic* child) {
    if (child == self->children) return;
    self->remove_object(child);
    self->insert_object(child, "before"_key = self->children);
}

void notify_root_connection(Graphic* self, bool connected) {
    if (self->connected_to_root == connected) error("Inconsistency in connected-to-root? value");
    self->connected_to_root = connected;
    if (graphic_layout::has_placement_of_its_own(self))
        window_places::count_own_placement(connected ? 1 : -1);
    if (connected)
        self->on_root_connection();
    else
        self->on_root_disconnection();

    // A child that the hook has just added knows already.
    for (Graphic* child : self->each_child())
        if (child->connected_to_root != connected) child->notify_root_connection(connected);
}

View* find_root(Graphic* self) {
    Graphic* root = self;
    while (root->parent) root = root->parent;
    View* view = try_cast<View>(root);
    if (!view) error("Root frame is not a View");
    return view;
}

// Layout moves the children of one parent in turn, and each asks for its window, so the root found last is
// kept for the parent's other children until a link is edited. A program that writes the links itself, not
// through the edits, goes unseen here as it does by connected-to-root?.
struct RootOfParent {
    const Graphic* parent = nullptr;
    View* root = nullptr;
    unsigned edits = 0;
};

static thread_local RootOfParent last_found;

static bool finds_root_plainly(const Graphic* graphic) {
    return graphic->find_root.body_code() == FunctionBody<find_root>::code();
}

View* root_of(Graphic* self) {
    if (!finds_root_plainly(self)) return self->find_root();
    const unsigned edits = link_edits();
    if (self->parent && self->parent == last_found.parent && edits == last_found.edits)
        return last_found.root;
    View* root = find_root(self);
    last_found = {self->parent, root, edits};
    return root;
}

Graphic* clone_graphic(Graphic* self) {
    self->keep_place();
    auto* copy = copy_any(self).as<Graphic*>();
    copy->next = copy->parent = copy->children = copy->last_appended = nullptr;
    copy->placed_box = make<FRect>();
    copy->layout_valid = false;
    copy->connected_to_root = false;
    for (Graphic* child : self->each_child()) {
        Graphic* child_copy = child->clone_graphic();
        link_in(copy, link_at_end(copy), child_copy);
    }
    return copy;
}

}  // namespace vorn::graphic_tree
