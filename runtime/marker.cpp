// The debug build compiles this file without the sanitizers: it reads whole stacks, and dead objects.
#include "runtime/marker.h"

#include <emmintrin.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "runtime/code_memory.h"
#include "runtime/collector.h"
#include "runtime/context.h"
#include "runtime/heap.h"
#include "runtime/thread_registry.h"

extern "C" char __data_start[], _end[];  // the executable's static data

namespace vorn {
namespace {

// It grows without malloc, and keeps its pages from one collection to the next. Other threads are stopped and
// the allocator's lists are half swept, so no error can unwind from here: when the host refuses the room, it
// is asked again with the reserve that it keeps given up, and then the item is not kept.
template <class T>
class Worklist {
public:
    [[nodiscard]] bool push(T item) {
        if (count == capacity && !grow() && !(give_up_host_reserve() && grow())) return false;
        items[count++] = item;
        return true;
    }
    // For a list whose items cannot be found again.
    void push_or_end(T item) {
        if (!push(item)) host_out_of_memory();
    }
    T pop() { return items[--count]; }
    bool is_empty() const { return count == 0; }

private:
    [[gnu::noinline]] bool grow() {
        const Word larger = std::max(page_bytes, 2 * capacity);
        T* moved = static_cast<T*>(map_pages(larger * sizeof(T)));
        if (!moved) return false;
        if (items) {
            std::copy_n(items, count, moved);
            munmap(items, capacity * sizeof(T));
        }
        items = moved;
        capacity = larger;
        return true;
    }

    T* items = nullptr;
    Word count = 0;
    Word capacity = 0;
};

// From an object's header to just past its last word.
struct Extent {
    Word begin, end;

    Word header() const { return *from_word<Word*>(begin); }
    Object* reference() const { return from_word<Object*>(begin + word_bytes); }
};

// What objects with a certain header need, beyond having all their words followed.
struct Treatment {
    enum Kind { all_words, header_only, own_procedure, weak_table_owner, corrupt };

    Word header = 0;
    Kind kind = all_words;
};

using GcProc = int (*)(Type* type, Object* instance, Area* area);

// The same two tests as lies_in_area and lies_in_code, on four words at once. It holds the same bounds, and
// the spans with the bias that makes a signed comparison an unsigned one.
struct FourWordTest {
    __m128i lowest, biased_span, code_end, biased_code_bytes;
};

// The collection in progress. Its sizes and counts are numbers that can pass for addresses in a heap that
// fills much of the address space, as can the bounds: the static data is scanned around it.
struct Collection {
    Area* area = nullptr;
    Word lowest = 0, span = 0;  // of the area's objects
    // Of its code, which lies far from them.
    Word code_end = 0, code_bytes = 0;
    FourWordTest four_word_test{};
    Marking result{};
    Treatment known_treatments[64]{};

    Worklist<Extent> untraced;
    // An object that is marked but was left out of `untraced`: the marked objects are to be traced again.
    bool has_left_untraced = false;
    Worklist<CodeRange> untraced_code;
    Worklist<Symbol*> chained_symbols;
    Worklist<Type*> chained_types;
    Worklist<Context*> contexts;
};
constinit Collection now;

// Marking

// Most words are turned away by the first test.
inline bool lies_in_area(Word address) {
    if (address - now.lowest >= now.span) [[likely]]
        return false;
    const PageEntry page = page_entry(address);
    return page.holds_objects() && page.area() == now.area;
}

inline bool lies_in_code(Word address) {
    if (now.code_end - 1 - address >= now.code_bytes) [[likely]]
        return false;
    const PageEntry page = page_entry(address);
    return page.is_code() && page.area() == now.area;
}

void leave_to_trace(Extent object) {
    if (!now.untraced.push(object)) now.has_left_untraced = true;
}

void mark_object_around(Word address) {
    const PageEntry page = page_entry(address);
    if (page.is_big_object()) {
        BigObject* object = page.big_object();
        if (object->marked || address < object->begin() || address >= object->end()) return;
        object->marked = true;
        leave_to_trace({object->begin(), object->end()});
    } else {
        Chunk* chunk = page.chunk();
        const Word header = chunk->object_around(address);
        if (!header || chunk->marks.test(Chunk::index_of(header))) return;
        chunk->marks.set(Chunk::index_of(header));
        leave_to_trace({header, chunk->object_after(header)});
    }
    ++now.result.objects_marked;
}

void mark_code_around(Word address) {
    if (const auto piece = mark_code_piece(page_entry(address).code_block(), address))
        now.untraced_code.push_or_end(*piece);
}

// A reference to an empty further base points just past its object, so for objects it is the byte before that
// counts. Code is entered at its first byte, so there it is the word itself.
inline void mark(Word word) {
    if (lies_in_area(word - 1)) mark_object_around(word - 1);
    if (lies_in_code(word)) mark_code_around(word);
}

inline bool may_mark(Word word) { return lies_in_area(word - 1) || lies_in_code(word); }

// Most words of the roots refer to neither, and most groups of four hold none that does.
inline bool any_of_four_may_mark(Word address) {
    const FourWordTest& test = now.four_word_test;
    const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i words = _mm_loadu_si128(from_word<const __m128i*>(address));
    const __m128i from_lowest = _mm_sub_epi32(_mm_sub_epi32(words, one), test.lowest);
    const __m128i to_code_end = _mm_sub_epi32(_mm_sub_epi32(test.code_end, one), words);
    const __m128i in_objects = _mm_cmplt_epi32(_mm_xor_si128(from_lowest, bias), test.biased_span);
    const __m128i in_code = _mm_cmplt_epi32(_mm_xor_si128(to_code_end, bias), test.biased_code_bytes);
    return _mm_movemask_epi8(_mm_or_si128(in_objects, in_code)) != 0;
}

constexpr Word four_words = 4 * word_bytes;

void mark_words(Word begin, Word end) {
    Word address = begin;
    for (; address + four_words <= end; address += four_words) {
        if (!any_of_four_may_mark(address)) [[likely]]
            continue;
        for (Word word = address; word < address + four_words; word += word_bytes)
            mark(*from_word<Word*>(word));
    }
    for (; address < end; address += word_bytes) mark(*from_word<Word*>(address));
}

bool is_live(Word reference) {
    if (!lies_in_area(reference - 1)) return true;
    const PageEntry page = page_entry(reference - 1);
    if (page.is_big_object()) return page.big_object()->marked;
    const Word header = page.chunk()->object_around(reference - 1);
    return !header || page.chunk()->marks.test(Chunk::index_of(header));
}

// Reading headers

bool is_object(Word reference) {
    const Word header = reference - word_bytes;
    const PageEntry page = page_entry(header);
    if (reference % word_bytes != 0 || !page.holds_objects()) return false;
    return page.is_big_object() ? header == page.big_object()->begin()
                                : page.chunk()->starts.test(Chunk::index_of(header));
}

// Null unless the word really is a reference to an instance.
Type* class_behind(const void* reference) {
    if (!is_object(to_word(reference)) || !is_object(header_of(reference))) return nullptr;
    return class_of(reference);
}

Treatment::Kind classify_array(Type* type) {
    const Type* metatype = class_behind(type);
    const Type* element;
    if (metatype == type_of<ArrayType*>())
        element = static_cast<ArrayType*>(type)->etype;
    else if (metatype == type_of<StaticArrayType*>())
        element = static_cast<StaticArrayType*>(type)->etype;
    else
        return Treatment::corrupt;

    // The words of a method table are a class and environments.
    const bool holds_numbers = type != wordv_type && class_behind(element) == type_of<NumericType*>();
    return holds_numbers ? Treatment::header_only : Treatment::all_words;
}

Treatment::Kind classify(Word header) {
    if (is_array_header(header)) return classify_array(array_type_in(header));
    if (!is_object(header)) return Treatment::all_words;
    const Type* type = from_word<MethodTable*>(header)->type;
    if (class_behind(type) != type_of<Type*>()) return Treatment::all_words;
    if (type == type_of<Context*>()) return Treatment::weak_table_owner;
    return type->gc_proc ? Treatment::own_procedure : Treatment::all_words;
}

inline Treatment::Kind treatment_of(Word header) {
    Treatment& known = now.known_treatments[header / word_bytes % std::size(now.known_treatments)];
    if (known.header != header) known = {header, classify(header)};
    return known.kind;
}

// Tracing

void trace_object(Extent object) {
    const Word header = object.header();
    switch (treatment_of(header)) {
        case Treatment::all_words: break;
        case Treatment::header_only: return mark(header);
        case Treatment::own_procedure: {
            Type* type = class_of(object.reference());
            from_word<GcProc>(type->gc_proc)(type, object.reference(), now.area);
            return;
        }
        case Treatment::weak_table_owner:
            now.contexts.push_or_end(static_cast<Context*>(object.reference()));
            break;
        case Treatment::corrupt:
            if (lies_in_area(object.begin)) now.result = {now.result.objects_marked, object.begin, header};
            break;
    }
    mark_words(object.begin, object.end);
}

// An operand can lie at any byte.
void mark_from_code(CodeRange code) {
    const bool may_refer_to_objects = code.refers == CodeRefers::to_objects;
    for (Word address = code.begin; address + word_bytes <= code.end; ++address) {
        Word operand;
        std::memcpy(&operand, from_word<void*>(address), sizeof operand);
        if (may_refer_to_objects)
            mark(operand);
        else if (lies_in_code(operand))
            mark_code_around(operand);
    }
}

void trace_pending_objects() {
    while (!now.untraced.is_empty() || !now.untraced_code.is_empty()) {
        while (!now.untraced.is_empty()) trace_object(now.untraced.pop());
        while (!now.untraced_code.is_empty()) {
            mark_from_code(now.untraced_code.pop());
        }
    }
}

// Tracing what is marked again finds what was left out, or marks it and leaves it to the next round. What
// each object leads to is traced before the next, so that the list has all its room for it.
void trace_marked_again() {
    const auto trace_from = [](Extent object) {
        trace_object(object);
        trace_pending_objects();
    };
    for (Chunk* chunk = now.area->current_chunk; chunk; chunk = chunk->next) {
        for (int group = 0; group < Chunk::Bitmap::groups; ++group) {
            for (Word marked = chunk->marks.bits[group]; marked; marked &= marked - 1) {
                const Word header = chunk->address_of(group * word_bits + std::countr_zero(marked));
                trace_from({header, chunk->object_after(header)});
            }
        }
    }
    for (BigObject* object = now.area->big_objects; object; object = object->next)
        if (object->marked) trace_from({object->begin(), object->end()});
}

void trace_marked_objects() {
    trace_pending_objects();
    while (now.has_left_untraced) {
        now.has_left_untraced = false;
        trace_marked_again();
    }
}

// The gc-proc of symbols and types. Being next in a bucket of a table of interned ones keeps nothing alive.
template <class Entry, Worklist<Entry*>& chained>
int trace_all_but_next(Type* type, Object* instance, Area*) {
    auto* entry = static_cast<Entry*>(instance);
    const int words = 1 + align_to_word(type->inst_size) / word_bits;
    const Word header = to_word(entry) - word_bytes;
    mark_words(header, to_word(&entry->next));
    mark_words(to_word(&entry->next + 1), header + words * word_bytes);
    if (entry->next) chained.push_or_end(entry);
    return words;
}

// Roots

// Few objects of another area refer to this one, and looking for such a word is quicker than tracing them
// all.
void mark_from_chunk(const Chunk* chunk) {
    for (Word address = chunk->begin(); address < chunk->end(); address += word_bytes) {
        if (address + four_words <= chunk->end() && !any_of_four_may_mark(address)) [[likely]] {
            address += four_words - word_bytes;
            continue;
        }
        if (!may_mark(*from_word<Word*>(address))) continue;
        const Word header = chunk->object_around(address);
        if (!header) continue;
        const Word end = chunk->object_after(header);
        trace_object({header, end});
        address = end - word_bytes;
    }
}

void mark_from_area(const Area* area) {
    for (const Chunk* chunk = area->current_chunk; chunk; chunk = chunk->next) mark_from_chunk(chunk);
    for (const BigObject* object = area->big_objects; object; object = object->next)
        trace_object({object->begin(), object->end()});
}

// Running code may hold nothing but the address of a header, as the allocator does of a new object.
void mark_from_stack(Word begin, Word end) {
    for (Word address = begin & -word_bytes; address < end; address += word_bytes) {
        const Word word = *from_word<Word*>(address);
        mark(word);
        mark(word + 1);
    }
}

template <class T>
void mark_from_variable(const T& variable) {
    mark_words(to_word(&variable), to_word(&variable + 1));
}

// `sp` is where the thread runs, and `interrupted_sp` where it was before the signal that stopped it, if any.
void mark_from_stacks(const ThreadRecord* thread, Word sp, Word interrupted_sp) {
    if (thread->is_on_signal_stack(sp))
        mark_from_stack(sp, thread->signal_stack + ThreadRecord::signal_stack_bytes);
    // A thread that is reporting an overflow has left its stack, and all of that is in use.
    const ThreadState& state = *thread->state;
    const bool is_on_stack = interrupted_sp >= state.stack_limit && interrupted_sp <= state.stack_base;
    mark_from_stack(is_on_stack ? interrupted_sp : state.stack_limit, state.stack_base);
}

void mark_from_thread(const ThreadRecord* thread, Word own_sp) {
    mark_from_variable(thread->runnable);
    const ThreadState& state = thread->state ? *thread->state : thread->inherited;
    mark_from_variable(state);
    if (state.context) now.contexts.push_or_end(state.context);

    if (thread == current_thread_record())
        mark_from_stacks(thread, own_sp, own_sp);
    else if (thread->state)
        mark_from_stacks(thread, thread->handler_sp, thread->interrupted_sp);
}

[[gnu::noinline]] void mark_roots(const ThreadRecord* threads) {
    // What lies above this frame includes the registers that the caller has saved.
    const Word own_sp = to_word(__builtin_frame_address(0));
    for (const ThreadRecord* thread = threads; thread; thread = thread->next)
        mark_from_thread(thread, own_sp);
    mark_words(to_word(&__data_start), to_word(&now));
    mark_words(to_word(&now + 1), to_word(&_end));
    for (const AreaRecord* record = live_areas; record; record = record->next_live) {
        if (&record->area == now.area) continue;
        mark_from_area(&record->area);
        visit_code(&record->area, mark_from_code);
    }
}

// Weak tables

template <class Entry>
void skip_dead_entries(Entry*& link) {
    while (link && !is_live(to_word(link))) link = link->next;
}

// A context's tables are made of words, which keep nothing alive. Its record may outlast them.
bool is_weak_table(const void* table) {
    return is_object(to_word(table)) && is_live(to_word(table)) &&
           header_of(table) == array_header(type_of<Array<Word>*>());
}

template <class Entry>
void prune_buckets(Array<Entry*>* table) {
    if (!is_weak_table(table)) return;
    for (Entry*& first : *table) skip_dead_entries(first);
}

// A dead object's pair becomes a hole.
void prune_object_numbers(const Context* context) {
    Array<Word>* table = context->object_hash_table;
    if (!is_weak_table(table)) return;
    auto* pairs = reinterpret_cast<Any*>(table->data());
    for (int number = 1; number <= context->object_hash_count && number < table->length / 2; ++number) {
        Any& pair = pairs[number];
        const bool is_number = class_behind(pair.type) == type_of<NumericType*>();
        if (!is_live(to_word(pair.type)) || (!is_number && !is_live(pair.value))) pair = {};
    }
}

void prune_weak_tables() {
    while (!now.chained_symbols.is_empty()) skip_dead_entries(now.chained_symbols.pop()->next);
    while (!now.chained_types.is_empty()) skip_dead_entries(now.chained_types.pop()->next);
    while (!now.contexts.is_empty()) {
        const Context* context = now.contexts.pop();
        prune_buckets(context->interned_symbols);
        prune_buckets(context->interned_types);
        prune_object_numbers(context);
    }
}

// A frame of its own, below those that the scan of this thread's stack reaches: the start of the code that it
// works out stays behind there, and in the frame of mark_live_objects it would keep the first piece.
[[gnu::noinline]] void begin_marking(Area* area) {
    Word low = ~0U, high = 0;
    const auto include = [&](Word begin, Word end) {
        low = std::min(low, begin);
        high = std::max(high, end);
    };
    for (const Segment* segment = area->segment; segment; segment = segment->next)
        include(to_word(segment), to_word(segment) + sizeof segment->pages);
    for (const BigObject* object = area->big_objects; object; object = object->next)
        include(to_word(object), object->end());
    area->heap_low = low;
    area->heap_high = high;
    area->gc_pagemap = to_word(&page_entry(low));

    now.area = area;
    now.lowest = low;
    now.span = high - low;
    const CodeRange code = code_span(area);
    now.code_end = code.end;
    now.code_bytes = code.end > code.begin ? code.end - code.begin : 0;
    const auto each = [](Word word) { return _mm_set1_epi32(static_cast<int>(word)); };
    now.four_word_test = {each(now.lowest), each(now.span ^ 0x80000000), each(now.code_end),
                          each(now.code_bytes ^ 0x80000000)};
    now.result = {};
    std::ranges::fill(now.known_treatments, Treatment{});
}

}  // namespace

Marking mark_live_objects(Area* area) {
    __builtin_unwind_init();  // saves every register in this frame
    begin_marking(area);
    mark_roots(stop_other_threads());
    trace_marked_objects();
    prune_weak_tables();
    resume_other_threads();
    area->gc_pagemap = 0;
    return now.result;
}

// Here, for the sanitizers would take the room for a frame of this one's and watch it.
[[gnu::noinline]] void clear_dead_stack() {
    constexpr Word cleared = 64 << 10;  // far more than the frames of a collection
    const Word sp = to_word(__builtin_frame_address(0));
    const Word limit = this_thread.stack_limit;
    const bool on_own_stack = limit && sp > limit && sp <= this_thread.stack_base;
    if (!on_own_stack || sp - limit < 2 * cleared)
        return;  // a stack whose end is unknown (the signal stack), or near the end, which the overflow
                 // report needs
    std::memset(__builtin_alloca(cleared), 0, cleared);
    asm volatile("" : : : "memory");
}

void install_gc_procs() {
    for (Type* metatype : {type_of<Type*>(), type_of<NumericType*>(), type_of<ArrayType*>(),
                           type_of<StaticArrayType*>(), type_of<ProcType*>()})
        metatype->gc_proc = to_word(&trace_all_but_next<Type, now.chained_types>);
    type_of<Symbol*>()->gc_proc = to_word(&trace_all_but_next<Symbol, now.chained_symbols>);
}

}  // namespace vorn
