#include "runtime/arguments.h"

#include "runtime/runtime.h"

namespace vorn {

Any keyword_marker;

Vector* arguments::empty_vector_with_room(int elements) {
    Vector* vector = new_array<Any>(elements);
    vector->length = 0;
    return vector;
}

static void init(Token* self, Symbol* name) { self->name = name; }

void declare_arguments() {
    Class<"Token", Token>().field("name", &Token::name).init<init>();
    auto* marker = make<Token>("keyword-marker"_sym);
    keyword_marker = marker;
    define_constant("keyword-marker-token", marker);
}

}  // namespace vorn
