// For tests of what a context keeps to itself.
#pragma once

#include "kernel/buffer.h"
#include "kernel/contexts.h"
#include "kernel/intern_types.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"
#include "runtime/runtime.h"

namespace vorn {

// Runs the body in a new context with a collected heap, and empty pools and tables.
template <class Body>
auto in_own_context(const Body& body) {
    Context* outer = the_current_context();
    Area* heap = alloc_context_heap(1 << 20);
    auto* context = make<Context>();
    context->default_area = heap;
    context->standard_output = outer->standard_output;
    context->error_output = outer->error_output;
    switch_to_context(context);
    context->interned_symbols = make_interned_symbol_table();
    context->interned_types = make_interned_type_table();
    init_buffers();
    init_string_buffers();
    return try_finally(body, [&] { switch_to_context(outer); });
}

}  // namespace vorn
