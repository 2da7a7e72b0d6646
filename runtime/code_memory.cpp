#include "runtime/code_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/errors.h"
#include "runtime/heap.h"

namespace vorn {

namespace {

// Code is placed and collected in units of this many bytes.
constexpr Word unit_bytes = 16;
constexpr Word usual_block_size = 16 * page_bytes;

// Freed code traps if anything still jumps into it.
constexpr std::uint8_t breakpoint = 0xCC;

constexpr Word round_up(Word bytes, Word multiple) { return (bytes + multiple - 1) / multiple * multiple; }

constexpr Word row_words(Word units) { return round_up(units, word_bits) / word_bits; }

// A bit for each unit of a block.
struct UnitBits {
    Word* words;

    bool test(Word unit) const { return words[unit / word_bits] >> (unit % word_bits) & 1; }
    void set(Word unit) const { words[unit / word_bits] |= Word{1} << (unit % word_bits); }
    void clear(Word unit) const { words[unit / word_bits] &= ~(Word{1} << (unit % word_bits)); }
};

}  // namespace

// Pieces lie end to end from the block's first unit, each running up to the next start. A piece is code, or
// free room that a later piece of code may take.
//
// The record lies on pages of its own, so that the code's pages are written only to put code there. It
// begins as chunks do, so that the page table leads from an address in the code to the block and its area.
struct CodeBlock : HeapBlock<CodeBlock> {
    std::uint8_t* pages;
    Word units;
    Word used_units;  // up to the end of the last piece
    Word record_bytes;
    CodeRefers refers;  // of all its pieces

    // Three rows of bits follow the record: where pieces start, which are marked, which are free room.
    UnitBits row(int number) const {
        return {const_cast<Word*>(reinterpret_cast<const Word*>(this + 1)) + number * row_words(units)};
    }
    UnitBits starts() const { return row(0); }
    UnitBits marks() const { return row(1); }
    UnitBits room() const { return row(2); }

    Word address_of(Word unit) const { return to_word(pages) + unit * unit_bytes; }
    Word unit_of(Word address) const { return (address - to_word(pages)) / unit_bytes; }

    // Where the piece that holds a used unit starts. The first unit always starts one.
    Word start_around(Word unit) const {
        const Word* bits = starts().words;
        Word group = unit / word_bits;
        Word earlier = bits[group] & (~Word{0} >> (word_bits - 1 - unit % word_bits));
        while (!earlier) earlier = bits[--group];
        return group * word_bits + std::bit_width(earlier) - 1;
    }

    // Where the piece that starts at the unit ends.
    Word end_of(Word start) const {
        const Word* bits = starts().words;
        Word group = start / word_bits;
        Word later = bits[group] & (~Word{1} << (start % word_bits));
        while (!later) {
            if (++group == row_words(units)) return used_units;
            later = bits[group];
        }
        return group * word_bits + std::countr_zero(later);
    }
};

static CodeBlock* map_block(Area* area, CodeBlock* next, Word bytes, CodeRefers refers) {
    const Word size = std::max(usual_block_size, round_up(bytes, page_bytes));
    const Word units = size / unit_bytes;
    const Word record_bytes = round_up(sizeof(CodeBlock) + 3 * row_words(units) * word_bytes, page_bytes);
    auto* block = static_cast<CodeBlock*>(map_pages(record_bytes));
    auto* pages = static_cast<std::uint8_t*>(block ? map_pages(size, true) : nullptr);
    if (!pages) {
        if (block) munmap(block, record_bytes);
        return nullptr;
    }
    *block = {{next, area}, pages, units, 0, record_bytes, refers};
    for (Word page = 0; page < size; page += page_bytes) page_entry(to_word(pages) + page) = block;
    return block;
}

static void release_block(CodeBlock* block) {
    const Word size = block->units * unit_bytes;
    for (Word page = 0; page < size; page += page_bytes) page_entry(to_word(block->pages) + page) = {};
    munmap(block->pages, size);
    munmap(block, block->record_bytes);
}

// The first free room that is large enough, else the end of the block.
static std::optional<Word> take_room(CodeBlock* block, Word units) {
    const UnitBits room = block->room();
    for (Word group = 0; group < row_words(block->units); ++group) {
        for (Word bits = room.words[group]; bits; bits &= bits - 1) {
            const Word start = group * word_bits + std::countr_zero(bits);
            const Word end = block->end_of(start);
            if (end - start < units) continue;
            room.clear(start);
            if (end - start > units) {
                block->starts().set(start + units);
                room.set(start + units);
            }
            return start;
        }
    }
    if (block->units - block->used_units < units) return std::nullopt;
    const Word start = block->used_units;
    block->starts().set(start);
    block->used_units += units;
    return start;
}

// Zeroed, or null if the host refuses a new block.
static std::uint8_t* take_piece(Area* area, Word units, CodeRefers refers) {
    CodeBlock*& blocks = AreaRecord::of(area)->code;
    const Holding holding(allocator_lock);
    CodeBlock* block = blocks;
    std::optional<Word> start;
    while (block && !(block->refers == refers && (start = take_room(block, units)))) block = block->next;
    if (!block) {
        block = map_block(area, blocks, units * unit_bytes, refers);
        if (!block) return nullptr;
        blocks = block;
        start = take_room(block, units);
    }
    auto* piece = from_word<std::uint8_t*>(block->address_of(*start));
    std::memset(piece, 0, units * unit_bytes);
    return piece;
}

std::uint8_t* allocate_code(Area* area, int bytes, CodeRefers refers) {
    probe_stack();
    if (bytes < 0 || bytes > max_object_bytes) error("Can't allocate object of size ", bytes);
    const Word units = std::max<Word>(1, round_up(bytes, unit_bytes) / unit_bytes);
    if (!area) area = this_thread.current_area;
    std::uint8_t* piece = take_piece(area, units, refers);
    if (!piece) refuse_for_lack_of_memory();
    return piece;
}

std::optional<CodeRange> mark_code_piece(CodeBlock* block, Word address) {
    const Word unit = block->unit_of(address);
    if (unit >= block->used_units) return std::nullopt;
    const Word start = block->start_around(unit);
    if (block->room().test(start) || block->marks().test(start)) return std::nullopt;
    block->marks().set(start);
    return CodeRange{block->address_of(start), block->address_of(block->end_of(start)), block->refers};
}

// Frees the pieces that were not marked, joins neighbouring free room, and gives up room at the end.
// Answers whether any code is left.
static bool sweep_block(CodeBlock* block) {
    const UnitBits starts = block->starts(), marks = block->marks(), room = block->room();
    bool holds_code = false;
    std::optional<Word> open_room;
    for (Word start = 0; start < block->used_units;) {
        const Word end = block->end_of(start);
        if (marks.test(start)) {
            marks.clear(start);
            holds_code = true;
            open_room.reset();
        } else {
            if (!room.test(start))
                std::memset(from_word<void*>(block->address_of(start)), breakpoint,
                            (end - start) * unit_bytes);
            if (open_room) {
                starts.clear(start);
                room.clear(start);
            } else {
                room.set(start);
                open_room = start;
            }
        }
        start = end;
    }
    if (open_room) {
        starts.clear(*open_room);
        room.clear(*open_room);
        block->used_units = *open_room;
    }
    return holds_code;
}

void sweep_code(Area* area) {
    for (CodeBlock** link = &AreaRecord::of(area)->code; CodeBlock* block = *link;) {
        if (sweep_block(block)) {
            link = &block->next;
        } else {
            *link = block->next;
            release_block(block);
        }
    }
}

void release_code(Area* area) {
    CodeBlock*& blocks = AreaRecord::of(area)->code;
    while (CodeBlock* block = blocks) {
        blocks = block->next;
        release_block(block);
    }
}

void move_code(Area* from, Area* into) {
    CodeBlock*& moved = AreaRecord::of(from)->code;
    if (!moved) return;
    CodeBlock* last = moved;
    for (CodeBlock* block = moved; block; block = block->next) {
        block->area = into;
        last = block;
    }
    last->next = std::exchange(AreaRecord::of(into)->code, std::exchange(moved, nullptr));
}

void visit_code(const Area* area, void (*visit)(CodeRange code)) {
    for (const CodeBlock* block = AreaRecord::of(area)->code; block; block = block->next)
        visit({block->address_of(0), block->address_of(block->used_units), block->refers});
}

CodeRange code_span(const Area* area) {
    CodeRange span{~Word{0}, 0};
    for (const CodeBlock* block = AreaRecord::of(area)->code; block; block = block->next) {
        span.begin = std::min(span.begin, block->address_of(0));
        span.end = std::max(span.end, block->address_of(block->units));
    }
    return span;
}

}  // namespace vorn
