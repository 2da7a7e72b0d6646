#include "elaborate/toplevel/contexts.h"

#include <algorithm>

#include "elaborate/reader/form_pool.h"
#include "elaborate/scopes/env.h"
#include "kernel/buffer.h"
#include "kernel/console_ports.h"
#include "kernel/contexts.h"
#include "kernel/file_port.h"
#include "kernel/hooks.h"
#include "kernel/intern_types.h"
#include "kernel/loaded_file.h"
#include "kernel/object_hash.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"
#include "runtime/hooks.h"

namespace vorn {

static constexpr int default_heap_size = 1 << 20;

static List* pre_gc_agenda;

void SystemContext(Package* package) {
    Context* context = the_current_context();
    context->default_area = permanent_area;
    switch_to_context(context);
    context->package = package;
    context->interned_types = system_type_table();
    context->interned_symbols = system_symbol_table();
    context->working_directory = nullptr;
    context->root_directory = vorn_root_directory;
    context->loaded_files = make_file_table();
    context->standard_output = standard_output_port;
    context->error_output = debug_output;
    context->error_handler = nullptr;
    init_object_hash();
}

// The pools and object numbers that are reset are those of the current context.
static void init_context(Context* context, Package* package, Directory* directory, Types* types,
                         SymbolBuckets* symbols) {
    context->package = package;
    context->interned_types = types;
    context->interned_symbols = symbols;
    context->working_directory = directory;
    context->root_directory = vorn_root_directory;
    context->loaded_files = make_file_table();
    empty_form_pools(the_current_context());
    init_buffers();
    init_string_buffers();
    init_object_hash();
}

// Records are used again and again, so none may lie in an area that goes away with some other context.
static Context* blank_context() {
    if (!retired_contexts) return allocate<Context>(permanent_area);
    Context* context = std::exchange(retired_contexts, retired_contexts->next);
    context->next = nullptr;
    return context;
}

Context* new_context_body(OpenEnv* env, Directory* working_directory, Key<int, "max-size"> max_size) {
    Area* heap = alloc_context_heap(max_size.value_or(default_heap_size));
    Context* context = blank_context();
    context->default_area = heap;
    context->standard_output = the_standard_output();
    context->error_output = the_error_output();
    switch_to_context(context);
    init_context(context, make<Package>(env), working_directory, make_interned_type_table(),
                 make_interned_symbol_table());
    return context;
}

void free_context(Context* context) {
    // The thread's spare for an overflow may have been made there; the next try makes another.
    if (area_contains_pointer(context->default_area, to_word(this_thread.spare_overflow)))
        this_thread.spare_overflow = nullptr;
    FreeArea(context->default_area);
    *context = {};
    context->next = std::exchange(retired_contexts, context);
}

void destroy_context(Context* context) {
    kernel_hooks.free_fonts(context->loaded_fonts);
    for (Area* area = std::exchange(context->default_area->next, nullptr); area;)
        FreeArea(std::exchange(area, area->next));
    free_context(context);
}

Area* pointer_area(Word address) {
    for (Area* area : chain(the_default_area()))
        if (area_contains_pointer(area, address)) return area;
    return nullptr;
}

// What is in a pool is then garbage. A context that is still being set up has no pools yet.
static void zero_context_freelists() {
    Context* context = the_current_context();
    context->free_rectangles = nullptr;
    empty_form_pools(context);
    if (context->buffers) std::ranges::fill(*context->buffers, nullptr);
    if (context->string_buffers) std::ranges::fill(*context->string_buffers, nullptr);
}

void add_pre_gc_hook(Proc<void()>* thunk) {
    if (thunk) pre_gc_agenda = in_area(permanent_area, [&] { return cons(thunk, pre_gc_agenda); });
}

static void do_pre_gc_agenda() {
    for (Any thunk : each(pre_gc_agenda)) (*thunk.as<Proc<void()>*>())();
}

void declare_context_procedures() {
    define<SystemContext>("SystemContext");
    define(new_context, "new-context");
    define<init_context>("init-context");
    define<destroy_context>("destroy-context");
    define<free_context>("free-context");
    define<pointer_area>("pointer-area");
    define<zero_context_freelists>("zero-context-freelists");
    define_constant("gc-thunk-type", type_of<Proc<void()>*>());
    define<add_pre_gc_hook>("add-pre-gc-hook");
    define<do_pre_gc_agenda>("do-pre-gc-agenda");

    add_pre_gc_hook(closure<zero_context_freelists>());
    hooks.do_pre_gc_agenda = do_pre_gc_agenda;
}

}  // namespace vorn
