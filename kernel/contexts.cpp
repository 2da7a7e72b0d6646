#include "kernel/contexts.h"

#include "kernel/any_ops.h"
#include "kernel/buffer.h"
#include "kernel/string_buffer.h"
#include "runtime/runtime.h"
#include "runtime/signature.h"

namespace vorn {

Context* retired_contexts;

static constinit Lock area_list_lock;

// A small limit only makes the first collection come early, and that collection doubles it. Doubling a limit
// of zero or less never makes room.
Area* alloc_context_heap(Any size) {
    const int bytes = size.as<int>();
    if (bytes <= 0) fail("A heap needs a limit of more than 0 bytes, not ", bytes);
    Area* area = AllocArea();
    area->is_gcable = true;
    area->max_size = bytes;
    area->gc_trigger_size = bytes;
    return area;
}

Area* get_area() {
    Area* area = AllocArea();
    with_lock(area_list_lock, [&] { area->next = std::exchange(the_default_area()->next, area); });
    return area;
}

static bool unlink_area(Area* area) {
    for (Area** link = &the_default_area()->next; *link; link = &(*link)->next) {
        if (*link != area) continue;
        *link = area->next;
        return true;
    }
    return false;
}

void return_area(Area* area) {
    if (!with_lock(area_list_lock, [&] { return unlink_area(area); }))
        fail("Returning area not on area list ", area);
    FreeArea(area);
}

// Void, a number and the types of numbers lie in none.
static bool lies_in(Area* area, Any value) {
    if (!value.type || is_numeric(value.type)) return false;
    return area_contains_pointer(area, value.value) || area_contains_pointer(area, to_word(value.type));
}

// An instance, by any part of it, or an array, whose type is from outside, and which holds nothing else of
// the area.
static bool can_be_copied_out(Area* temporary, Any value) {
    auto* object = from_word<Object*>(value.value);
    const bool is_array = type_as<ArrayType>(value.type) && is_array_header(header_of(object));
    const bool is_instance =
        is_class(value.type) && !is_array_header(header_of(object)) && class_of(object) == value.type;
    if (!is_array && !is_instance) return false;
    if (is_instance) object = whole_object(object);
    return !area_contains_pointer(temporary, to_word(value.type)) && !refers_into(temporary, object);
}

// A list is copied out too when its elements are from outside: the pairs made in the area are copied, up to a
// tail from outside, if there is one. A longer list than this is rather given the area's memory.
constexpr int longest_list_copied_out = 4096;

static bool is_list_of_outside_values(Area* temporary, Any value) {
    if (value.type != type_of<List*>()) return false;
    int pairs = 0;
    for (auto* pair = from_word<List*>(value.value); pair && area_contains_pointer(temporary, to_word(pair));
         pair = pair->rest)
        if (++pairs > longest_list_copied_out || is_array_header(header_of(pair)) ||
            class_of(pair) != value.type || lies_in(temporary, pair->first))
            return false;
    return true;
}

static List* copy_list_out(Area* temporary, List* list) {
    ListBuilder copy;
    for (; list && area_contains_pointer(temporary, to_word(list)); list = list->rest)
        copy.append(list->first);
    return copy.finish(list);
}

// What is kept goes to the area that is current again, outside the temporary one.
Any give_back_area(Area* temporary, Any leaving) {
    if (lies_in(temporary, leaving)) {
        if (can_be_copied_out(temporary, leaving))
            leaving = copy_any(leaving, nullptr);
        else if (is_list_of_outside_values(temporary, leaving))
            leaving = copy_list_out(temporary, from_word<List*>(leaving.value));
        else
            merge_area(this_thread.current_area, temporary);
    }
    return_area(temporary);
    return leaving;
}

static Any call_in_area(Area* area, Proc<Any()>* thunk) {
    return in_area_scope(area, [&] { return (*thunk)(); });
}

void switch_to_context(Context* context) {
    this_thread.context = context;
    this_thread.current_area = context->default_area;
    this_thread.system_area = context->default_area;
}

Directory* set_working_directory(Directory* directory) {
    return the_current_context()->working_directory = directory;
}

Directory* set_root_directory(Directory* directory) {
    return the_current_context()->root_directory = directory;
}

// Enough for the remaining initializers to intern and to use buffers. It later becomes the system's context.
static void enter_first_context() {
    auto* context = make<Context>();
    context->default_area = permanent_area;
    context->interned_types = system_type_table();
    context->interned_symbols = system_symbol_table();
    switch_to_context(context);
    init_buffers();
    init_string_buffers();
}

void declare_contexts() {
    Class<"Context", Context>()
        .field("next", &Context::next)
        .field("default-area", &Context::default_area)
        .field("interned-types", &Context::interned_types)
        .field("interned-symbols", &Context::interned_symbols)
        .field("package", &Context::package)
        .field("working-directory", &Context::working_directory)
        .field("root-directory", &Context::root_directory)
        .field("loaded-files", &Context::loaded_files)
        .field("buffers", &Context::buffers)
        .field("standard-output", &Context::standard_output)
        .field("error-output", &Context::error_output)
        .field("error-handler", &Context::error_handler)
        .field("object-hash-table", &Context::object_hash_table)
        .field("object-hash-count", &Context::object_hash_count)
        .field("string-buffers", &Context::string_buffers)
        .field("FFreeRectangles", &Context::free_rectangles)
        .field("FLoadedFonts", &Context::loaded_fonts)
        .field("FAllocatedColors", &Context::allocated_colors)
        .field("FileFormFreeList", &Context::free_file_forms)
        .field("StringBufferFormFreeList", &Context::free_string_buffer_forms)
        .field("SlaveStringBufferFormFreeList", &Context::free_slave_string_buffer_forms)
        .field("AnyBufferFormFreeList", &Context::free_any_buffer_forms)
        .field("ListFormFreeList", &Context::free_list_forms);

    define_constant("thunk-type", type_of<Proc<Any()>*>());
    define<AllocArea>("AllocArea");
    define<FreeArea>("FreeArea");
    define<alloc_context_heap>("alloc-context-heap");
    define<get_area>("get-area");
    define<return_area>("return-area");
    define<previous_area>("previous-area");
    define<call_in_area>("*in-area");
    define<switch_to_context>("switch-to-context");
    define<the_current_context>("the-current-context");
    define<the_interned_types>("the-interned-types");
    define<the_interned_symbols>("the-interned-symbols");
    define<the_working_directory>("the-working-directory", BA_PUBLIC);
    define<set_working_directory>("set-working-directory", BA_PUBLIC);
    define<the_root_directory>("the-root-directory", BA_PUBLIC);
    define<set_root_directory>("set-root-directory", BA_PUBLIC);
    define<the_buffers>("the-buffers");
    define<the_string_buffers>("the-string-buffers");
    define<the_standard_output>("stdout", BA_PUBLIC);
    define<the_error_output>("stderr", BA_PUBLIC);
    define<the_free_rectangles>("the-free-rectangles");
    define<the_loaded_fonts>("the-loaded-fonts");
    define<the_allocated_colors>("the-allocated-colors");

    enter_first_context();
}

}  // namespace vorn
