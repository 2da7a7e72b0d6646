#include "kernel/heap_scan.h"

#include "kernel/printer.h"
#include "runtime/chunk.h"
#include "runtime/runtime.h"

namespace vorn {

static int word_align(int bytes) { return (bytes + word_bytes - 1) & -word_bytes; }

static Word header_after(Word data, int bits) { return data + align_to_word(bits) / word_bits * word_bytes; }

// Each of these answers where the next header can lie.

static Word scan_instance(Type* type, Word object) {
    output("Instance of "_text, type->name, ' ', object);
    return header_after(object, type->inst_size);
}

static Word scan_array(ArrayType* type, Word array) {
    const int length = from_word<Text*>(array)->length;
    output("Array of "_text, length, ' ', type->etype->name, ' ', array);
    return header_after(array + word_bytes, length * type->etype->immediate_size);
}

static Word scan_static_array(StaticArrayType* type, Word array) {
    output("Static Array of "_text, type->length, ' ', type->etype->name, ' ', array);
    return header_after(array, type->length * type->etype->immediate_size);
}

static void scan_object(Word header_address) {
    const Word header = *from_word<Word*>(header_address);
    const Word object = header_address + word_bytes;
    if (!header) return;  // collected, or a master that has no tables yet

    if (!is_array_header(header))
        scan_instance(from_word<MethodTable*>(header)->type, object);
    else if (auto* array_type = type_as<ArrayType>(array_type_in(header)))
        scan_array(array_type, object);
    else if (auto* static_type = type_as<StaticArrayType>(array_type_in(header)))
        scan_static_array(static_type, object);
    else
        fail("Bad object at address ", header_address);
}

// Dead objects leave gaps, so the chunk's bitmap leads from one object to the next, not their sizes.
static void scan_chunk(Word start, Word end) {
    const Chunk* chunk = Chunk::around(start);
    for (Word header = start; header < end && header < chunk->end(); header = chunk->object_after(header))
        scan_object(header);
}

void scan_area(Area* area) {
    Chunk* const current = area->current_chunk;
    for (Chunk* chunk : chain(current)) {
        output("Chunk:\n"_text);
        scan_chunk(chunk->begin(), chunk == current ? area->pointer : chunk->end());
    }
}

void declare_heap_scan() {
    define<word_align>("word-align");
    define<scan_area>("scan-area");
    define<scan_chunk>("scan-chunk");
    define<scan_instance>("scan-instance");
    define<scan_array>("scan-array");
    define<scan_static_array>("scan-static-array");
}

}  // namespace vorn
