// What nearly every compiler of a special form needs.
#pragma once

#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/reader/form.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/fe_state.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_compiler.h"
#include "kernel/buffer.h"

namespace vorn {

// A form's line advances as it is read, so a position is taken at a particular moment.
struct Position {
    Text* source;
    int line;

    Position(Text* source, int line) : source(source), line(line) {}

    template <class Positioned>
    Position(const Positioned* thing) : source(thing->source), line(thing->line) {}
};

// Where the next datum of the form starts, past the blanks before it; or, if a datum has been looked at
// already, where the form stands.
inline Position next_datum_position(Form* form) {
    if (!form->peeked.is_void()) return form;
    form->is_end();
    return {form->source, form->line + form->lines_unreported};
}

template <class N>
N* placed(N* node, Position position) {
    if (static_cast<Node*>(node) != void_node) {
        node->source = position.source;
        node->line = position.line;
    }
    return node;
}

inline Node* placed_by_default(Node* node, Position position) {
    return node->source ? node : placed(node, position);
}

// If the datum is a form that starts with the symbol: that form, standing after it. Otherwise null, and
// nothing has been consumed. The reader delivers a.b, a:b and a = b as forms that start with :SLOT, :TYPE and
// :KEY.
Form* open_form(Any datum, Symbol* head);

// Reads one more datum to find out, since a comment may be all that remains.
inline bool is_exhausted(Form* form) { return form->ParsePeek().is_void(); }

// The name that ends a form such as a.b, or null if something else or something more is there.
Symbol* pop_last_symbol(Form* form);

// Compiles all that remains of the form into the buffer, and answers it.
Buffer* compile_remaining(Form* form, Env* env, FeState* state, Buffer* nodes = get_buffer());

}  // namespace vorn
