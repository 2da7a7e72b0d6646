#include "kernel/object_hash.h"

#include "runtime/runtime.h"

namespace vorn {

constexpr int words_per_entry = 2;
constexpr int initial_entries = 128;

static int capacity(const Array<Word>* table) { return table->length / words_per_entry; }

// Entry 0 stays empty, and so is the entry of void.
static Any& entry(const Array<Word>* table, int number) {
    check_index(number, capacity(table));
    return displaced<Any>(table->data(), 0)[number];
}

void init_object_hash() {
    Context* context = the_current_context();
    context->object_hash_table = new_array<Word>(initial_entries * words_per_entry);
    context->object_hash_count = 0;
}

// An instance is numbered whole, whichever part is asked about.
int object_hash(Any value) {
    if (is_class(value.type) && value.value) value = Any(whole_object(from_word<Object*>(value.value)));
    Context* context = the_current_context();
    Array<Word>*& table = context->object_hash_table;
    for (int number = 0; number <= context->object_hash_count; ++number)
        if (entry(table, number) == value) return number;

    const int number = context->object_hash_count + 1;
    if (number >= capacity(table)) table = resized(table, 2 * table->length, context->default_area);
    entry(table, number) = value;
    context->object_hash_count = number;
    return number;
}

Any object_numbered(int number) { return entry(the_current_context()->object_hash_table, number); }

void declare_object_hash() {
    define<init_object_hash>("init-object-hash");
    define<object_hash>("object-hash", BA_PUBLIC);
    define<object_numbered>("@", BA_PUBLIC);

    init_object_hash();  // an error during start-up can already print an object
}

}  // namespace vorn
