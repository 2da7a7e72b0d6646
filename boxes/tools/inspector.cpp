#include "boxes/tools/inspector.h"

#include <algorithm>

#include "boxes/core/defaults.h"
#include "boxes/core/view.h"
#include "boxes/tools/source_viewer.h"
#include "boxes/tools/stack_browser.h"
#include "boxes/tools/tool_windows.h"
#include "kernel/access.h"
#include "kernel/any_ops.h"
#include "kernel/format.h"
#include "runtime/slot_value.h"

namespace vorn {

PROCEDURE(inspector_vbox, Vbox*());

Vbox* inspector_vbox_body() { return make<Vbox>("spacing"_key = 0, "cell-margin"_key = 0); }

static Hbox* inspector_hbox(Rest graphics) { return make<Hbox>(graphics, "spacing"_key = 10); }

static Graphic* remove_link_object(Graphic* parent, Graphic* child) {
    parent->remove_object(child);
    return nullptr;
}

// Links

static Text* on_one_line(Any value) {
    constexpr int longest_line = 200;
    Text* text = format_text("~a", value);
    std::replace(text->begin(), text->end(), '\n', ' ');
    return text->length <= longest_line ? text
                                        : format_text("~a ...", make_text(text->view(0, longest_line)));
}

static Graphic* label(Any value) { return make<Verbatim>(on_one_line(value)); }

static void init_link(InspectorLink* self, Any value, Action* thunk) {
    self->Verbatim::init(on_one_line(value));
    self->thunk = thunk;
}

static void recolor(InspectorLink* self, Symbol* color) {
    self->set_property("color"_key = color);
    self->invalidate();
}

static void enter(InspectorLink* self, WindowEvent*) { recolor(self, "red"_sym); }
static void leave(InspectorLink* self, WindowEvent*) { recolor(self, "black"_sym); }
static void pointer_press(InspectorLink* self, PointerEvent*) { (*self->thunk)(self); }

static Graphic* link_with_parents(Inspector* self, Any value, List* parents) {
    return make<InspectorLink>(value, closure([=](Any) { self->inspect_object(value, parents); }));
}

Graphic* Inspector::link_to(Any value) { return link_with_parents(this, value, cons(obj, parent_objs)); }

// Rows

static void init(Inspector* self) {
    self->Hbox::init();
    self->set_property("spacing"_key = 10, "font-family"_key = "monospace"_text,
                       "font-size"_key = default_font_size);
}

static void add_row(Inspector* self, Graphic* label, Graphic* link, Key<Any> given_row) {
    const int row = given_row.value().is_void() ? self->index++ : given_row.value().as<int>();
    label->set_property("nobreak"_key = true);
    self->labels->add_object(label, row, 0);
    self->links->add_object(link, row, 0);
}

static void remove_row(Inspector* self, int row) {
    for (Vbox* column : {self->labels, self->links})
        if (Graphic* element = column->aref(row, 0)) column->remove_object(element);
}

static void start_new_columns(Inspector* self) {
    for (Vbox* column : {self->labels, self->links})
        if (column) self->remove_object(column);
    self->index = 0;
    self->add_object(self->labels = inspector_vbox(), 0, 0);
    self->add_object(self->links = inspector_vbox(), 0, 1);
}

// Calls visit(name, value) for what one base contributes to an instance. The base's offset counts from the
// whole object, which the value may hold by one part of it.
template <class Visit>
static void for_each_member(Any instance, BaseClassEntry* base, const Visit& visit) {
    if (base->base_class == type_of<PropertyList*>()) {
        for (Property* property : chain(instance.as<PropertyList*>()->properties))
            visit(property->name, property->value);
        return;
    }
    const Word whole = to_word(whole_object(from_word<Object*>(instance.value)));
    for (Binding* member : chain(base->base_class->bindings))
        if (member->reached_through)
            visit(member->name, read_field(member, whole + base->offset / 8));
        else if (!member->method)
            visit(member->name, get_slot_value(member->type, base->offset + member->offset, whole));
}

// A heading, and under it a row that is kept free while the group is folded away.
static void add_base_obj(Inspector* self, BaseClassEntry* base, int open) {
    Vbox* names = inspector_vbox();
    Vbox* values = inspector_vbox();
    for_each_member(self->obj, base, [=](Symbol* name, Any value) {
        names->append_object(label(name));
        values->append_object(self->link_to(value));
    });

    const int row = self->index + 1;
    Action* toggle = closure([=](Any) {
        if (names->parent)
            self->remove_row(row);
        else
            self->add_row(names, values, "row"_key = row);
    });
    Graphic* heading = make<InspectorLink>(base->base_class->name, toggle);
    heading->set_property("font-bold?"_key = true);
    self->add_row(heading, make<Verbatim>(""_text, "font-bold?"_key = true));
    ++self->index;
    if (open) (*toggle)(nullptr);
}

static void add_elements(Inspector* self, Any array) {
    for (int i = 0; i < array_length_any(array); ++i)
        self->add_row(label(i), self->link_to(aref_any(array, i)));
}

static void add_methods(Inspector* self, Type* type) {
    for (Binding* member : chain(type->bindings))
        if (member->method)
            self->add_row(
                make<InspectorLink>(member->name, closure([=](Any) { show_method_source(member); })),
                label(member->type));
}

static void add_value(Inspector* self, Any value) {
    self->add_row(label("*self"_text), link_with_parents(self, value, self->parent_objs));
    self->add_row(label("*type"_text), self->link_to(value.type));
    if (value.is<Text*>()) return;

    if (type_as<ArrayType>(value.type))
        add_elements(self, value);
    else if (value.is<Type*>())
        add_methods(self, value.as<Type*>());
    else if (is_class(value.type) && !value.is<Symbol*>())
        for (BaseClassEntry* base : chain(value.type->all_base_classes))
            self->add_base_obj(base, base == value.type->all_base_classes);
}

static void inspect(Inspector* self, Any value, List* parents, Key<int> is_new, Key<int> force) {
    if (value == self) return;
    if (!is_new.value_or(true)) parents = cons(self->obj, self->parent_objs);
    if (value == self->obj && !force.value()) return;

    start_new_columns(self);
    self->obj = value;
    self->parent_objs = parents;
    if (parents)
        self->add_row(label("*previous"_text), link_with_parents(self, parents->first, parents->rest));

    if (auto* trace = value.try_as<Backtrace*>())
        trace->add_rows_to(self);
    else if (auto* frame = value.try_as<InspectorStackFrame*>())
        frame->show_frame(self);
    else
        add_value(self, value);
}

// Errors

static void add_stack_frame(Inspector* self, int number, Text* name, Text* file, int line, int pc, int sp) {
    if (!self->stack_frames) self->stack_frames = make<Backtrace>();
    self->stack_frames->add_frame(number, name, file, line, pc, sp);
}

static void inspect_backtrace(Inspector* self) {
    self->stack_frames->reverse();
    self->inspect_object(std::exchange(self->stack_frames, nullptr), nullptr);
}

static void clear(Inspector* self) {
    self->stack_frames = nullptr;
    self->showing_error = false;
}

// The window waits for the user as a dialog does, and is often opened from one, such as the error's.
static void show(Inspector* self) {
    hold_older_windows(inspector_view->root);
    inspector_view->show();
    try_finally([] { wait_for_answer(inspector_view); },
                [=] {
                    self->showing_error = false;
                    release_older_windows(inspector_view->root);
                    inspector_view->hide();
                });
}

void declare_graphical_inspector() {
    Class<"Inspector", Inspector, Hbox>()
        .field("obj", &Inspector::obj)
        .field("parent-objs", &Inspector::parent_objs)
        .field("labels", &Inspector::labels)
        .field("links", &Inspector::links)
        .field("index", &Inspector::index)
        .field("stack-frames", &Inspector::stack_frames)
        .field("showing-error?", &Inspector::showing_error)
        .init<init>()
        .override<remove_row>("remove-row")
        .method<&Inspector::add_stack_frame, add_stack_frame>("add-stack-frame")
        .method<&Inspector::backtrace, inspect_backtrace>("backtrace")
        .method<&Inspector::show, show>("show")
        .method<&Inspector::clear, clear>("clear")
        .method<&Inspector::add_row, add_row>("add-row")
        .method<&Inspector::add_base_obj, add_base_obj>("add-base-obj")
        .method<&Inspector::inspect_object, inspect>("inspect-object");
    Class<"InspectorLink", InspectorLink, Verbatim>()
        .base(&InspectorLink::events)
        .field("thunk", &InspectorLink::thunk)
        .init<init_link>()
        .override<enter>("enter")
        .override<leave>("leave")
        .override<pointer_press>("pointer-press");
    define<remove_link_object>("remove-link-object");
    define(inspector_vbox, "inspector-vbox");
    define<inspector_hbox>("inspector-hbox");
    define_variable(inspector, "inspector");
    define_variable(inspector_view, "inspector-view");
}

}  // namespace vorn
