// Code for try and throw. A try keeps a CatchFrame in its procedure's frame, just as C++ code does. Since
// nothing lives in a register, everything is where the handler expects it when a throw arrives.
#include <cstring>

#include "elaborate/nodes/control_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/backtrace.h"
#include "elaborate/x86/linearize.h"
#include "kernel/contexts.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int active_offset = offsetof(CatchFrame, active) * 8;
constexpr int thrown_offset = offsetof(CatchFrame, thrown) * 8;

namespace {

struct Catcher {
    Operand* frame;
    Operand* is_pending;  // a throw has arrived that no clause has dealt with
    LabelInst* end;
};

}  // namespace

static Operand* thrown_value(ProcState* ps, const Catcher& catcher) {
    return load_variable(ps, catcher.frame, thrown_offset, type_of<Any>());
}

static void linearize_clause(ProcState* ps, const Catcher& catcher, BlockNode* clause, Operand* thrown) {
    Variable* variable = clause->lenv->bindings;
    call_routine<any_is_a>(ps, {type_operand(ps, variable->type), thrown});
    skip_if(ps, returned_value_register, eq_opcode, zero_operand, [&] {
        place_variable(ps, variable, ps->new_local(variable));
        convert(clause, ps, thrown, variable->location, type_of<Any>(), variable->type);
        box_if_shared(ps, variable);
        for (Node* statement : *clause->body) linearize(statement, ps, no_cont);
        ps->add<MoveInst>(zero_operand, catcher.is_pending);
        ps->add<GotoInst>(catcher.end);
    });
}

// A throw out of a clause comes back here, finds the frame no longer active, and stays pending.
static void linearize_handler(ProcState* ps, const Catcher& catcher, Array<BlockNode*>* clauses) {
    jump_if(ps, load_variable(ps, catcher.frame, active_offset, type_of<int>()), eq_opcode, zero_operand,
            catcher.end);
    store_variable(ps, zero_operand, catcher.frame, active_offset, type_of<int>());
    call_routine<renew_overflow_exception>(ps, {});
    Operand* thrown = thrown_value(ps, catcher);
    for (BlockNode* clause : *clauses) linearize_clause(ps, catcher, clause, thrown);
}

// An error that goes on past a finally clause is reported where it struck, though the clause may raise and
// catch errors of its own, each of which notes its place in the thread's record: so the clause keeps a copy.
static_assert(std::is_trivially_copyable_v<ErrorPlace>);

static Word keep_error_place(int is_pending) {
    if (!is_pending) return 0;
    Array<Word>* kept = new_array<Word>(sizeof(ErrorPlace) / word_bytes, the_default_area());
    std::memcpy(kept->data(), &error_place, sizeof(ErrorPlace));
    return to_word(kept);
}

static void restore_error_place(Word kept) {
    if (kept)
        std::memcpy(static_cast<void*>(&error_place), from_word<Array<Word>*>(kept)->data(),
                    sizeof(ErrorPlace));
}

// The frame is unlinked first, so that a throw from the finally clause leaves the try.
static void linearize_finally(ProcState* ps, const Catcher& catcher, Node* clause) {
    call_routine<catch_frame_pop>(ps, {catcher.frame, zero_operand});
    call_routine<keep_error_place>(ps, {catcher.is_pending});
    Operand* kept_place = take_result(ps, type_of<int>());
    linearize(clause, ps, no_cont);
    skip_if(ps, catcher.is_pending, eq_opcode, zero_operand, [&] {
        call_routine<restore_error_place>(ps, {kept_place});
        Operand* thrown = thrown_value(ps, catcher);
        call_routine<throw_value>(ps, {thrown, thrown->paired_any()});
    });
}

static Operand* linearize_try(TryNode* self, ProcState* ps, int) {
    const Catcher catcher{ps->stack_alloc(sizeof(CatchFrame) / word_bytes), ps->new_temp(type_of<int>()),
                          ps->scratch<LabelInst>()};
    call_routine<push_program_catch_frame>(ps, {catcher.frame});
    call_address(ps, to_word(&vorn_setjmp), {returned_value_register});
    take_result(ps, type_of<int>(), catcher.is_pending);
    skip_if(ps, returned_value_register, ne_opcode, zero_operand, [&] {
        linearize(self->body, ps, no_cont);
        ps->add<GotoInst>(catcher.end);
    });
    linearize_handler(ps, catcher, self->catches);
    ps->put(catcher.end);

    if (self->final)
        linearize_finally(ps, catcher, self->final);
    else
        call_routine<catch_frame_pop>(ps, {catcher.frame, catcher.is_pending});
    return nullptr;
}

// The value comes by the class that the expression has, and goes by the object's own: the clauses match it as
// the interpreter's do. A null instance becomes void. An expression of the object's own class already has
// it so, as most throws do.
static bool is_whole_instance(Any value) {
    return value.value && !is_array_header(header_of(from_word<void*>(value.value))) &&
           class_of(from_word<void*>(value.value)) == value.type;
}

static void throw_if_object(Any value, Node* position) {
    if (is_class(value.type) && !is_whole_instance(value)) value = cast_to_any(value.value, value.type);
    if (!value.is<Object*>()) runtime_error(position, "Throwing non-object value ", value);
    this_thread.running_node = position;  // for the report, should nothing catch it
    throw_value(value);
}

// The code outlives its nodes, so an error gets its file and line from a stand-in.
static Node* lasting_position(Node* node) {
    auto* position = allocate<Node>(the_default_area());
    position->source = node->source;
    position->line = node->line;
    return position;
}

static Operand* linearize_throw(ThrowNode* self, ProcState* ps, int) {
    Type* type = self->value->type;
    if (!is_class(type) && !is_any(type)) parse_error(self, "Throwing non-object value");
    Operand* value = value_of(ps, self->value);
    Operand* position = constant_operand(ps, lasting_position(self));
    if (is_any(type))
        call_routine<throw_if_object>(ps, {value, value->paired_any(), position});
    else
        call_routine<throw_if_object>(ps, {type_operand(ps, type), value, position});
    return nullptr;
}

void declare_try_code() {
    generate_with<"try-node", linearize_try>();
    generate_with<"throw-node", linearize_throw>();
}

}  // namespace vorn
