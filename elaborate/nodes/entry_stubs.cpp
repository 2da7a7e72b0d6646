#include "elaborate/nodes/entry_stubs.h"

#include "elaborate/nodes/values.h"
#include "elaborate/scopes/compile_errors.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int stubs_per_family = 128;
constexpr int stub_bytes = 16;
static_assert(stubs_per_family == max_argument_words + 1);

// A stub loads the address of the first argument word and the environment, and jumps: the function that it
// enters returns straight to the caller.
asm(R"(
    .macro entry_stub_family first_argument, function
    .set .Lwords, 0
    .rept 128
    lea \first_argument(%esp), %eax
    mov 4 * .Lwords(%eax), %edx
    jmp \function
    .balign 16
    .set .Lwords, .Lwords + 1
    .endr
    .endm

    .pushsection .text
    .balign 16
    .globl vorn_entry_stubs, vorn_entry_stubs_end
vorn_entry_stubs:
    entry_stub_family 4, vorn_interpret_for_word
    entry_stub_family 8, vorn_interpret_for_hidden_result
vorn_entry_stubs_end:
    .popsection
)");

static void store_results(ClosureNode* procedure, Any returned, Word* place) {
    const Types* types = procedure->sig->ret_types;
    const Vector* values = returned.try_as<Vector*>();
    if (length_of(values) != types->length) runtime_error(procedure, "Returning wrong number of values");
    for (int i = 0; i < types->length; ++i) place = put_words(place, values->at(i), types->at(i));
}

#define ENTERED_FROM_STUB extern "C" CALLED_BY_GENERATED_CODE [[gnu::regparm(2), gnu::used]]

ENTERED_FROM_STUB Word vorn_interpret_for_word(const Word* arguments, InterpretedClosureEnv* environment) {
    const Any result = interpret_call(arguments, environment);
    const Types* types = environment->node->sig->ret_types;
    return types->length ? unbox(result, types->at(0)) : 0;
}

ENTERED_FROM_STUB Word* vorn_interpret_for_hidden_result(const Word* arguments,
                                                         InterpretedClosureEnv* environment) {
    Word* const place = from_word<Word*>(arguments[-1]);
    const Any result = interpret_call(arguments, environment);
    if (environment->node->sig->ret_types->length == 1)
        put_words(place, result, type_of<Any>());
    else
        store_results(environment->node, result, place);
    return place;
}

static Array<Word>* word_result_stubs;
static Array<Word>* hidden_result_stubs;

Word entry_stub_for(ClosureNode* procedure) {
    const Array<Word>* stubs =
        needs_hidden_result(procedure->sig->ret_types) ? hidden_result_stubs : word_result_stubs;
    return stubs->at(procedure->arg_words);
}

static Array<Word>* make_stub_table(int family) {
    Array<Word>* table = new_array<Word>(stubs_per_family, permanent_area);
    for (int words = 0; words < stubs_per_family; ++words)
        table->at(words) = to_word(vorn_entry_stubs + (family * stubs_per_family + words) * stub_bytes);
    return table;
}

// A single result that is not an `any` is answered as a raw word.
static Any run_interpreted_proc(Word arguments, InterpretedClosureEnv* environment) {
    const auto* words = from_word<const Word*>(arguments);
    Types* results = environment->node->sig->ret_types;
    if (results->length == 0 || needs_hidden_result(results)) return interpret_call(words, environment);
    return vorn_interpret_for_word(words, environment);
}

static Word wref(Word address, int index) { return memory_at<Word>(address + index * word_bytes, 0); }

void declare_entry_stubs() {
    word_result_stubs = make_stub_table(0);
    hidden_result_stubs = make_stub_table(1);
    define_constant("interpreted-entry-stubs", word_result_stubs);
    define_constant("interpreted-entry-stubs-hidden-result", hidden_result_stubs);
    define<run_interpreted_proc>("run-interpreted-proc");
    define<wref>("wref");
}

}  // namespace vorn
