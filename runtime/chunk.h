// A chunk is one page of small objects, laid end to end behind two bitmaps with a bit for each word of the
// page.
//
// The start bitmap alone says where objects lie: one runs from its header to the next start bit. So nothing
// that walks a chunk has to trust a header, which may be missing (a master before it has tables, a dead
// object).
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Area;

constexpr Word page_bytes = 4096;

// What chunks and big objects both begin with.
template <class Self>
struct HeapBlock {
    Self* next;
    Area* area;
};

struct Chunk : HeapBlock<Chunk> {
    static constexpr int words = page_bytes / word_bytes;

    struct Bitmap {
        static constexpr int groups = words / word_bits;
        Word bits[groups];

        bool test(Word index) const { return bits[index / word_bits] >> (index % word_bits) & 1; }
        void set(Word index) { bits[index / word_bits] |= 1U << (index % word_bits); }
    };

    Bitmap starts;
    Bitmap marks;

    static Chunk* around(Word address) { return from_word<Chunk*>(address & -page_bytes); }
    static Word index_of(Word address) { return address % page_bytes / word_bytes; }

    Word address_of(Word index) const { return to_word(this) + index * word_bytes; }
    Word begin() const { return to_word(this + 1); }
    Word end() const { return to_word(this) + page_bytes; }

    // The header of the object that the address lies in, or 0 if it lies before the first.
    Word object_around(Word address) const {
        const Word index = index_of(address);
        Word group = index / word_bits;
        Word earlier = starts.bits[group] & (~0U >> (word_bits - 1 - index % word_bits));
        while (!earlier) {
            if (group == 0) return 0;
            earlier = starts.bits[--group];
        }
        return address_of(group * word_bits + std::bit_width(earlier) - 1);
    }

    // The next header, or end(): the unused tail, which is zero, counts as part of the last object.
    Word object_after(Word header) const {
        const Word index = index_of(header);
        Word group = index / word_bits;
        Word later = starts.bits[group] & (~1U << (index % word_bits));
        while (!later) {
            if (++group == Bitmap::groups) return end();
            later = starts.bits[group];
        }
        return address_of(group * word_bits + std::countr_zero(later));
    }
};

// The room for objects, headers included.
constexpr int chunk_capacity = page_bytes - sizeof(Chunk);
static_assert(chunk_capacity == 3832);

}  // namespace vorn
