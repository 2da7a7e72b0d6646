#include "kernel/dynamic.h"

#include "kernel/access.h"
#include "kernel/any_ops.h"
#include "kernel/format.h"
#include "kernel/invoke.h"
#include "runtime/runtime.h"

namespace vorn {

struct DynamicThunk : Object {
    METHOD(call, Any());
};

struct DynamicBinopThunk : DynamicThunk {
    Binop* op;
    Dynamic* dx;
    Dynamic* dy;

    INIT(Binop* op, Dynamic* dx, Dynamic* dy);
};

struct DynamicRelopThunk : DynamicThunk {
    Relop* op;
    Dynamic* dx;
    Dynamic* dy;

    INIT(Relop* op, Dynamic* dx, Dynamic* dy);
};

struct DynamicIfThunk : DynamicThunk {
    Dynamic* condition;
    Dynamic* consequent;
    Dynamic* alternative;

    INIT(Dynamic* condition, Dynamic* consequent, Dynamic* alternative);
};

struct DynamicCallThunk : DynamicThunk {
    Dynamic* function;
    Vector* arguments;  // cells, between the markers and names of keywords

    INIT(Any function, Vector* arguments);
};

template <class Thunk>
static void init_operation(Thunk* self, decltype(Thunk::op) op, Dynamic* dx, Dynamic* dy) {
    self->op = op;
    self->dx = dx;
    self->dy = dy;
}

template <class Thunk>
static Any call_operation(Thunk* self) {
    const Any x = self->dx->get_value();
    const Any y = self->dy->get_value();
    return (*self->op)(x, y);
}

static void init_if(DynamicIfThunk* self, Dynamic* condition, Dynamic* consequent, Dynamic* alternative) {
    self->condition = condition;
    self->consequent = consequent;
    self->alternative = alternative;
}

static Any call_if(DynamicIfThunk* self) {
    return (self->condition->get_value().is_true() ? self->consequent : self->alternative)->get_value();
}

// A copy in which every argument's value is replaced; the markers and names of keywords stay.
template <class Replace>
static Vector* map_arguments(Vector* arguments, const Replace& replace) {
    Vector* mapped = copy_vector(arguments);
    for (int i = 0; i < mapped->length; ++i) {
        if (is_keyword_marker(mapped->at(i)))
            ++i;
        else
            mapped->at(i) = replace(mapped->at(i));
    }
    return mapped;
}

static void init_call(DynamicCallThunk* self, Any function, Vector* arguments) {
    self->function = function.as<Dynamic*>();
    self->arguments = arguments;
}

static Any call_function(DynamicCallThunk* self) {
    Vector* values =
        map_arguments(self->arguments, [](Any cell) { return cell.as<Dynamic*>()->get_value(); });
    return apply(self->function->get_value(), values);
}

static void init(Dynamic* self, Any value, Key<int> valid) {
    if (!valid.value_or(true)) return;
    self->value = value;
    self->valid = true;
}

static Dynamic* cast_to(Dynamic*, Any value) { return make<Dynamic>(value); }

static Any compute(Dynamic* self) {
    if (self->thunk.is_void()) fail("Dynamic has no value");
    if (auto* thunk = self->thunk.try_as<DynamicThunk*>()) return thunk->call();
    return (*self->thunk.as<Proc<Any()>*>())();
}

static Any get_value(Dynamic* self) {
    if (!self->valid) self->value = compute(self);
    self->valid = true;
    return self->value;
}

static void set_value(Dynamic* self, Any value) {
    self->value = value;
    self->valid = true;
    self->propagate(false);
}

static void add_parent(Dynamic* self, Dynamic* dependant) { self->parents = cons(dependant, self->parents); }

// Nothing else would tell a final cell that the value it has cached is out of date.
static void refresh_final_cell(Dynamic* self) {
    try_catch([&] { self->value = compute(self); },
              [&](Any thrown) {
                  self->valid = false;
                  throw_value(thrown);
              });
}

// A dependant whose computation fails does not keep the change from the others, such as the other boxes
// that show the value; the first failure goes on once they have all followed.
static void propagate_to_dependants(Dynamic* self) {
    Any failure;
    for (Any parent : each(self->parents)) {
        Any thrown;
        if (!run_protected([=] { parent.as<Dynamic*>()->propagate(true); }, thrown) && failure.is_void())
            failure = thrown;
    }
    if (!failure.is_void()) throw_value(failure);
}

static void propagate(Dynamic* self, int invalidate) {
    if (self->parents) {
        if (invalidate) self->valid = false;
        propagate_to_dependants(self);
    } else if (!self->thunk.is_void()) {
        if (invalidate)
            refresh_final_cell(self);
        else
            compute(self);
    }
}

static void print_cell(Dynamic* self, OutputPort* port) { format(port, "{Dynamic ~s}", self->get_value()); }

Dynamic* to_dynamic(Any value, Dynamic* dependant) {
    Dynamic* cell = value.try_as<Dynamic*>();
    if (!cell) return make<Dynamic>(value);
    cell->add_parent(dependant);
    return cell;
}

static Dynamic* make_uncomputed_cell() { return make<Dynamic>(Any(), "valid?"_key = false); }

template <class Thunk>
static Dynamic* make_operation_cell(decltype(Thunk::op) op, Any x, Any y) {
    Dynamic* cell = make_uncomputed_cell();
    Dynamic* dx = to_dynamic(x, cell);
    Dynamic* dy = to_dynamic(y, cell);
    cell->thunk = make<Thunk>(op, dx, dy);
    return cell;
}

Dynamic* dynamic_binop(Binop* op, Any x, Any y) { return make_operation_cell<DynamicBinopThunk>(op, x, y); }
Dynamic* dynamic_relop(Relop* op, Any x, Any y) { return make_operation_cell<DynamicRelopThunk>(op, x, y); }

Dynamic* dynamic_if(Any condition, Any consequent, Any alternative) {
    Dynamic* cell = make_uncomputed_cell();
    Dynamic* condition_cell = to_dynamic(condition, cell);
    Dynamic* consequent_cell = to_dynamic(consequent, cell);
    Dynamic* alternative_cell = to_dynamic(alternative, cell);
    cell->thunk = make<DynamicIfThunk>(condition_cell, consequent_cell, alternative_cell);
    return cell;
}

Dynamic* dynamic_call_body(Any function, Rest arguments) {
    // Checked first: a cell that had recorded a dependant would no longer be run as a final one.
    auto* type = Any(function.type).as<ProcType*>();
    if (!type || type->ret_types->length != 1) fail("Embedded dynamic must return exactly one value");

    Dynamic* cell = make_uncomputed_cell();
    Vector* cells = map_arguments(arguments.vector, [&](Any value) { return to_dynamic(value, cell); });
    cell->thunk = make<DynamicCallThunk>(to_dynamic(function, cell), cells);
    return cell;
}

template <Name name, class Thunk>
static void declare_operation_thunk() {
    Class<name, Thunk, DynamicThunk>()
        .field("op", &Thunk::op)
        .field("dx", &Thunk::dx)
        .field("dy", &Thunk::dy)
        .template init<init_operation<Thunk>>()
        .template override<call_operation<Thunk>>("call");
}

void declare_dynamic() {
    define_constant("binop-type", type_of<Binop*>());
    define_constant("relop-type", type_of<Relop*>());

    Class<"DynamicThunk", DynamicThunk>().abstract<&DynamicThunk::call>("call");
    declare_operation_thunk<"DynamicBinopThunk", DynamicBinopThunk>();
    declare_operation_thunk<"DynamicRelopThunk", DynamicRelopThunk>();
    Class<"DynamicIfThunk", DynamicIfThunk, DynamicThunk>()
        .field("pred", &DynamicIfThunk::condition)
        .field("th", &DynamicIfThunk::consequent)
        .field("el", &DynamicIfThunk::alternative)
        .init<init_if>()
        .override<call_if>("call");
    Class<"DynamicCallThunk", DynamicCallThunk, DynamicThunk>()
        .field("f", &DynamicCallThunk::function)
        .field("args", &DynamicCallThunk::arguments)
        .init<init_call>()
        .override<call_function>("call");

    Class<"Dynamic", Dynamic>(BA_PUBLIC)
        .field("parents", &Dynamic::parents)
        .field("thunk", &Dynamic::thunk)
        .field("value", &Dynamic::value)
        .field("valid?", &Dynamic::valid)
        .init<init>()
        .method<&Dynamic::cast_to, cast_to>("cast-to")
        .method<&Dynamic::get_value, get_value>("get-value", BA_PUBLIC)
        .method<&Dynamic::set_value, set_value>("set-value", BA_PUBLIC)
        .method<&Dynamic::add_parent, add_parent>("add-parent")
        .method<&Dynamic::propagate, propagate>("propagate")
        .method<&Dynamic::print, print_cell>("print");

    define<to_dynamic>("->dynamic");
    define<dynamic_binop>("dynamic-binop");
    define<dynamic_relop>("dynamic-relop");
    define<dynamic_if>("dynamic-if");
    define(dynamic_call, "dynamic-call");
}

}  // namespace vorn
