// From the sub-blocks of an image to its colour indices.
#include <algorithm>

#include "boxes/html/gif_data.h"
#include "gui/lzw.h"
#include "kernel/port.h"
#include "runtime/text_primitives.h"

namespace vorn {

constexpr int end_of_bits = -1;
constexpr int end_of_image = -2;

// A file that is cut off ends its data where it stops, as an empty sub-block would.
int GetDataBlock_body(GifData* gif, Key<Text*, "dest"> dest, Key<int, "desti"> offset) {
    const int announced = gif_file_ends(gif) ? 0 : gif->RdByte();
    const int length = std::max(gif->in->ReadText(gif->GifBuffer, announced), 0);
    gif->InCount += length;
    if (length < announced) gif->Warning("Premature EOF in image data"_text, announced, length);
    gif->GifBufferSize = length;
    gif->zero_data_block = length == 0;
    if (length == 0) return 0;
    if (dest.value()) move_text(gif->GifBuffer, 0, dest.value(), offset.value(), length);
    return length;
}

void skip_data_blocks(GifData* gif) {
    while (!gif->zero_data_block) GetDataBlock(gif);
}

// A code can straddle sub-blocks, so the last two bytes are kept in front of the next one.
static void refill(GifData* gif) {
    constexpr int carried = 2;
    if (gif->last_byte >= carried)
        move_text(gif->GetCodeBuffer, gif->last_byte - carried, gif->GetCodeBuffer, 0, carried);
    const int length = GetDataBlock(gif, "dest"_key = gif->GetCodeBuffer, "desti"_key = carried);
    gif->done = length == 0;
    gif->last_byte = carried + length;
    gif->curbit += 8 * carried - gif->lastbit;
    gif->lastbit = 8 * gif->last_byte;
}

int GetCode_body(GifData* gif, int, int reset) {
    if (reset) return gif->curbit = gif->lastbit = gif->done = 0;
    if (gif->done && gif->curbit == gif->lastbit) gif->Error("Ran off the end of my bits"_text);
    while (gif->curbit + gif->code_size > gif->lastbit && !gif->done) refill(gif);
    if (gif->curbit + gif->code_size > gif->lastbit) {
        gif->curbit = gif->lastbit;
        return end_of_bits;
    }
    const auto byte = [=](int nth) { return gif->GetCodeBuffer->at(gif->curbit / 8 + nth) << 8 * nth; };
    const int code = (byte(0) | byte(1) | byte(2)) >> gif->curbit % 8 & ((1 << gif->code_size) - 1);
    gif->curbit += gif->code_size;
    return code;
}

static int& prefix(GifData* gif, int code) { return gif->table->at(2 * code); }
static int& suffix(GifData* gif, int code) { return gif->table->at(2 * code + 1); }
static int next_code(GifData* gif) { return GetCode(gif, gif->code_size, false); }

static void clear_table(GifData* gif) {
    std::ranges::fill(*gif->table, 0);
    for (int code = 0; code < gif->clear_code; ++code) suffix(gif, code) = code;
    gif->code_size = gif->set_code_size + 1;
    gif->max_code_size = 2 * gif->clear_code;
    gif->max_code = gif->clear_code + 2;
    gif->sp = 0;
    gif->fresh = true;
}

static void start_image(GifData* gif, int minimum_code_size) {
    if (!LzwDecoder::accepts(minimum_code_size))
        gif->Error("Invalid LZW minimum code size"_text, minimum_code_size);
    gif->set_code_size = minimum_code_size;
    gif->clear_code = 1 << minimum_code_size;
    gif->end_code = gif->clear_code + 1;
    GetCode(gif, 0, true);
    clear_table(gif);
}

// A code that is not in the table yet stands for the previous string and that string's first byte.
static void push_string(GifData* gif) {
    if (gif->code >= gif->max_code) {
        gif->push(gif->firstcode);
        gif->code = gif->oldcode;
    }
    // No string is longer than the table, so a longer one goes round in a circle of damaged entries.
    for (; gif->code >= gif->clear_code; gif->code = prefix(gif, gif->code)) {
        gif->push(suffix(gif, gif->code));
        if (prefix(gif, gif->code) == gif->code || gif->sp > exp_max_lwz)
            gif->Error("circular table entry BIG ERROR"_text);
    }
    gif->firstcode = gif->push(suffix(gif, gif->code));
}

static void add_entry(GifData* gif) {
    if (gif->max_code >= exp_max_lwz) return;
    prefix(gif, gif->max_code) = gif->oldcode;
    suffix(gif, gif->max_code) = gif->firstcode;
    if (++gif->max_code < gif->max_code_size || gif->max_code_size >= exp_max_lwz) return;
    gif->max_code_size *= 2;
    ++gif->code_size;
}

int LWZReadByte_body(GifData* gif, int start, int minimum_code_size) {
    if (start) {
        start_image(gif, minimum_code_size);
        return 0;
    }
    if (gif->sp > 0) return gif->pop();

    while ((gif->code = next_code(gif)) == gif->clear_code)
        if (!gif->fresh) clear_table(gif);
    if (gif->code == end_of_bits || gif->code == gif->end_code) {
        skip_data_blocks(gif);
        return end_of_image;
    }
    if (std::exchange(gif->fresh, false)) return gif->firstcode = gif->oldcode = gif->code;

    gif->incode = gif->code;
    push_string(gif);
    add_entry(gif);
    gif->oldcode = gif->incode;
    return gif->pop();
}

void declare_gif_codes() {
    define(GetDataBlock, "GetDataBlock");
    define(GetCode, "GetCode");
    define(LWZReadByte, "LWZReadByte");
}

}  // namespace vorn
