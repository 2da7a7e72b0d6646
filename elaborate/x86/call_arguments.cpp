#include "elaborate/x86/call_arguments.h"

#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "kernel/invoke.h"
#include "runtime/runtime.h"

namespace vorn {

static LiteralNode* keyword_arg_token_node;

static void init(CallArg* self, Operand* temp, Operand* outparam, Type* type) {
    self->temp = temp;
    self->outparam = outparam;
    self->t = type;
}

static void move(CallArg* self, ProcState* ps) {
    if (self->temp) generate_move(ps, self->temp, self->outparam, self->t);
}

static CallArg* cast_arg(ProcState* ps, Node* node, Type* type, int word) {
    return ps->scratch<CallArg>(value_as(ps, node, type), ps->argout(word, type), type);
}

static CallArg* cast_rest_arg(ProcState* ps, Node* node, int word) {
    return ps->scratch<CallArg>(value_as(ps, node, type_of<Any>()), ps->rest_argout(word), type_of<Any>());
}

namespace {

class OutgoingWords {
public:
    explicit OutgoingWords(ProcState* ps) : ps(ps) {}

    void add_word(Operand* value) {
        defer(ps->scratch<CallArg>(value, ps->argout(next_word++, type_of<Word>()), type_of<Word>()));
    }

    // Without a node the words are left as they are.
    void add_argument(Node* node, Type* type) {
        if (node) defer(cast_arg(ps, node, type, next_word));
        next_word += words_of(type);
    }

    void add_to_rest(Node* node) { defer(cast_rest_arg(ps, node, 1 + 2 * rest_length++)); }

    void close_rest() {
        defer(ps->scratch<CallArg>(immediate(ps, rest_length), ps->rest_argout(0), type_of<int>()));
        add_word(rest_arg_address);
    }

    // Answers the word after the last.
    int move_into_place() {
        for (Pending* pending : chain(first)) {
            pending->argument->temp = pending->value.get();
            pending->argument->move(ps);
        }
        return next_word;
    }

private:
    struct Pending {
        CallArg* argument;
        HeldValue value;
        Pending* next = nullptr;
    };

    void defer(CallArg* argument) {
        void* room = new_array<Word>(sizeof(Pending) / word_bytes, ps->area)->data();
        *end = new (room) Pending{argument, {ps, argument->temp, argument->t}};
        end = &(*end)->next;
    }

    ProcState* ps;
    int next_word = 0;
    int rest_length = 0;
    Pending* first = nullptr;
    Pending** end = &first;
};

}  // namespace

static Operand* place_for_results(ProcState* ps, Types* results) {
    return results->length == 1 ? hidden_ret_address : ps->stack_alloc(type_vector_words(results));
}

static void add_declared_keywords(OutgoingWords& words, ProcType* type, Arguments* given) {
    for (int i = 0; i < length_of(type->keyword_names); ++i) {
        Node* value = get_keyword_arg(type->keyword_names->at(i), given->keyword_names, given->keyword_args);
        words.add_argument(value, type->keyword_types->at(i));
        words.add_word(value ? one_operand : zero_operand);
    }
}

static void add_rest(ProcState* ps, OutgoingWords& words, ProcType* type, Arguments* given) {
    for (int i = type->arg_types->length; i < length_of(given->args); ++i)
        words.add_to_rest(given->args->at(i));
    for (int i = 0; i < length_of(given->keyword_args); ++i) {
        Symbol* name = given->keyword_names->at(i);
        if (is_keyword_name(type->keyword_names, name)) continue;
        words.add_to_rest(keyword_arg_token_node);
        words.add_to_rest(ps->scratch<LiteralNode>(name));
        words.add_to_rest(given->keyword_args->at(i));
    }
    words.close_rest();
}

int linearize_call(ProcState* ps, Node* call, Operand* callee, int env_index, ProcType* type,
                   Operand* receiver, Type* receiver_type, Arguments* given) {
    Types* parameters = type->arg_types;
    const int extra = length_of(given->args) - parameters->length;
    if (extra < 0) parse_error(call, "Too few arguments to procedure ", get_call_proc_name(call));
    if (length_of(given->keyword_names)) check_keyword_arguments(call, type, given);

    OutgoingWords words(ps);
    if (needs_hidden_result(type->ret_types)) words.add_word(place_for_results(ps, type->ret_types));
    if (receiver) words.add_word(convert(call, ps, receiver, nullptr, receiver_type, parameters->at(0)));
    for (int i = receiver ? 1 : 0; i < parameters->length; ++i)
        words.add_argument(given->args->at(i), parameters->at(i));
    add_declared_keywords(words, type, given);
    if (type->rest_args)
        add_rest(ps, words, type, given);
    else if (extra > 0)
        parse_error(call, "Too many arguments to procedure ", get_call_proc_name(call));

    const int env_word = words.move_into_place();
    generate_fixed_load(ps, callee, env_index * word_bits, ps->argout(env_word, type_of<Word>()),
                        type_of<Word>());
    return env_word + 1;
}

void declare_call_arguments() {
    Class<"CallArg", CallArg>()
        .field("temp", &CallArg::temp)
        .field("outparam", &CallArg::outparam)
        .field("t", &CallArg::t)
        .init<init>()
        .method<&CallArg::move, move>("move");
    keyword_arg_token_node = make<LiteralNode>(keyword_marker);
    define_constant("keyword-arg-token-node", Any(keyword_arg_token_node));
    define<cast_arg>("cast-arg");
    define<cast_rest_arg>("cast-rest-arg");
    define<linearize_call>("linearize-call");
}

}  // namespace vorn
