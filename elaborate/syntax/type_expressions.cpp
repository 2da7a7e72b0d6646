// {array T}, {array T N} and {proc {T ... name:T ...}:R}. Each compiles to a literal, and since types are
// interned, equal expressions give the identical type.
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/syntax/lambda.h"
#include "elaborate/syntax/support.h"
#include "kernel/intern_types.h"

namespace vorn {

// At once, as at the console, but with the form's position for its errors.
static Any elaborate_size(Any datum, Form* form, Env* env) {
    FeState* state = elaborator_fe_state();
    state->form = form;
    return elaborate_top_level(datum, env, state);
}

static Node* compile_array(Form* form, Env* env, FeState* state) {
    if (is_exhausted(form)) parse_error(form, "Bad array expression");
    Type* element = elaborate_type(pop(form), env, state);
    if (is_exhausted(form)) return make<LiteralNode>(intern_array_type(element));

    const Any size = pop(form);
    if (!is_exhausted(form)) parse_error(form, "Bad array expression");
    const Any length = elaborate_size(size, form, env);
    if (!length.is<int>()) parse_error(form, "Non-integer size in array expression");
    if (length.as<int>() < 0) parse_error(form, "Bad array expression");
    return make<LiteralNode>(intern_static_array_type(element, length.as<int>()));
}

static Node* compile_proc_sig(Form* form, Env* env, FeState* state) {
    const auto [parameters, result] = split_header(pop(form));
    if (!parameters || !is_exhausted(form)) parse_error(state, "Bad procedure type spec");

    Buffer* results = get_buffer();
    Buffer* arguments = get_buffer();
    Buffer* keyword_names = get_buffer();
    Buffer* keyword_types = get_buffer();
    bool has_rest = false;

    collect_result_types(result, env, state, results);
    for (Any datum = pop(parameters); !datum.is_void(); datum = pop(parameters)) {
        if (has_rest) parse_error(parameters, "... not last proc type");
        if (datum == "..."_sym) {
            has_rest = true;
        } else if (Form* keyword = open_form(datum, ":TYPE"_sym)) {
            const Any name = pop(keyword);
            if (!name.is<Symbol*>()) parse_error(state, "Bad procedure type spec");
            keyword_names->put(name);
            keyword_types->put(elaborate_type(pop(keyword), env, state));
        } else {
            arguments->put(elaborate_type(datum, env, state));
        }
    }
    return make<LiteralNode>(intern_proc_type(results, arguments, keyword_names, keyword_types, has_rest));
}

void declare_type_expressions() {
    define_special_form<compile_array>("array", "compile-array");
    define_special_form<compile_proc_sig>("proc", "compile-proc-sig");
}

}  // namespace vorn
