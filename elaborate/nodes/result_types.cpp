#include "elaborate/nodes/result_types.h"

#include "elaborate/scopes/compile_errors.h"
#include "kernel/access.h"
#include "runtime/runtime.h"

namespace vorn {

Type* generic_arith_result_type(Node* node, Type* left, Type* right, int complain) {
    const auto either_is = [&](Type* type) { return left == type || right == type; };
    for (Type* dominant : {type_of<Any>(), type_of<Word>()})
        if (either_is(dominant)) return dominant;
    if (is_numeric(left) && is_numeric(right)) {
        for (Type* dominant : {type_of<float>(), type_of<char>()})
            if (either_is(dominant)) return dominant;
        return type_of<int>();
    }
    if (complain) parse_error(node, "Arith type mismatch");
    return nullptr;
}

// Says what the run-time check of untyped operands says.
Type* integer_arith_result_type(Node* node, Type* left, Type* right, const char* name) {
    Type* type = generic_arith_result_type(node, left, right, true);
    if (computation_type(type, left, right) == type_of<float>())
        parse_error(node, name, " called on a float; it takes integers");
    return type;
}

static Type* any_integer_arith_result_type(Node* node, Type* left, Type* right) {
    return integer_arith_result_type(node, left, right, "An integer operator");
}

Type* if_result_type(Node* node, Type* first, Type* second) {
    if (first == second) return first;
    if (!first || !second) {
        // The branch without a value yields void, which a number has no room for.
        Type* given = first ? first : second;
        return is_numeric(given) ? type_of<Any>() : given;
    }
    if (is_subclass_of(first, second)) return second;
    if (is_subclass_of(second, first)) return first;
    Type* common = generic_arith_result_type(node, first, second, false);
    return common ? common : type_of<Any>();
}

static int class_test(Type* type) { return is_class(type); }
static int needs_hidden_return_param(Types* results) { return needs_hidden_result(results); }

void declare_result_types() {
    define<any_integer_arith_result_type>("integer-arith-result-type");
    define<generic_arith_result_type>("generic-arith-result-type");
    define<if_result_type>("if-result-type");
    define<class_test>("class?");
    define<needs_hidden_return_param>("needs-hidden-return-param?");
}

}  // namespace vorn
