// The blocks of a GIF file.
#include "boxes/html/animated_gif.h"
#include "boxes/html/gif_data.h"
#include "gui/color.h"
#include "gui/lzw.h"
#include "kernel/contexts.h"
#include "kernel/printer.h"

namespace vorn {

constexpr int has_color_table = 0x80;
constexpr int is_interlaced = 0x40;

PROCEDURE(ReadColorMap, ColorMap*(GifData* gif, int entries, Key<ColorMap*, "dest">));
PROCEDURE(GifDoExtension, void(GifData* gif));
PROCEDURE(ReadImage, void(GifData* gif, int width, int height, ColorMap* colors, int interlaced, int skip));

static int color_table_size(int flags) { return 2 << (flags & 7); }

ColorMap* ReadColorMap_body(GifData* gif, int entries, Key<ColorMap*, "dest"> dest) {
    ColorMap* colors = dest.supplied ? dest.value() : new_array<FColor*>(entries);
    for (int i = 0; i < entries; ++i) {
        const int red = gif->RdByte();
        const int green = gif->RdByte();
        const int blue = gif->RdByte();
        colors->at(i) = FAllocColor(red << 8, green << 8, blue << 8);
    }
    return colors;
}

static void read_graphic_control(GifData* gif) {
    GetDataBlock(gif);
    const Text& block = *gif->GifBuffer;
    gif->disposal = block[0] >> 2 & 7;
    gif->input_flag = block[0] >> 1 & 1;
    gif->delay_time = Short(block[1], block[2]);
    gif->transparent = block[0] & 1 ? block[3] : no_transparent_index;
    gif->gif89 = true;
    skip_data_blocks(gif);
}

static void print_comment(GifData* gif) {
    output("Comment: ");
    while (const int length = GetDataBlock(gif))
        write_characters(debug_output, gif->GifBuffer->view(0, length));
    debug_output->WriteCh('\f');
}

void GifDoExtension_body(GifData* gif) {
    enum Label { plain_text = 0x01, graphic_control = 0xF9, comment = 0xFE, application = 0xFF };
    if (gif_file_ends(gif)) return;
    switch (gif->RdByte()) {
        case graphic_control: return read_graphic_control(gif);
        case comment:
            if (gif->Verbose) return print_comment(gif);
            gif->Warning("Comment extension"_text);
            break;
        case plain_text: gif->Warning("Plain text extension"_text); break;
        case application: gif->Warning("Application extension"_text); break;
        default: gif->Warning("Unknown extension"_text);
    }
    while (const int length = GetDataBlock(gif))
        if (gif->Verbose) dump(gif->GifBuffer, "msg"_key = "  Skipped: "_text, "nbytes"_key = length);
}

// Answers whether the data lasted for the whole image.
static bool read_pixels(GifData* gif, int width, int height, ColorMap* colors, bool interlaced) {
    for (int nth = 0; nth < height; ++nth) {
        const int y = interlaced ? interlaced_row(nth, height) : nth;
        for (int x = 0; x < width; ++x) {
            const int index = LWZReadByte(gif, false, gif->set_code_size);
            if (index < 0) return false;
            if (index != gif->transparent && index >= colors->length)
                gif->Error("Colour index beyond the colour table"_text, index);
            gif->pix_set(x, y, index == gif->transparent ? gif->TransparentColor : colors->at(index));
        }
    }
    return true;
}

void ReadImage_body(GifData* gif, int width, int height, ColorMap* colors, int interlaced, int skip) {
    LWZReadByte(gif, true, gif->RdByte());
    gif->zero_data_block = false;
    if (skip) {
        gif->Warning("Skipping image"_text, gif->ImageCount);
        return skip_data_blocks(gif);
    }
    if (!colors) gif->Error("Bad file format"_text, "no colour table");
    gif->pix_alloc();
    if (read_pixels(gif, width, height, colors, interlaced)) {
        const int extra = LWZReadByte(gif, false, gif->set_code_size);
        if (extra >= 0) gif->Warning("Too much input data!"_text, extra);
        skip_data_blocks(gif);
    }
    gif->pix_done(width, height, 255, 0);
}

static void read_header(GifData* gif) {
    Text* letters = gif->RdBytes(3);
    const bool is_gif = letters->view() == "GIF";
    if (is_gif) gif->RdBytes(3, "dest"_key = letters);
    if (!is_gif || (letters->view() != "87a" && letters->view() != "89a"))
        gif->Error("Bad file format"_text, letters);

    gif->width = gif->RdShort();
    gif->height = gif->RdShort();
    gif->byte4 = gif->RdByte();
    gif->HasGlobalMap = gif->byte4 & has_color_table;
    gif->BitPixel = color_table_size(gif->byte4);
    gif->ColorResolution = ((gif->byte4 & 0x70) >> 3) + 1;
    gif->Background = gif->RdByte();
    gif->AspectRatio = gif->RdByte();
    if (gif->HasGlobalMap) gif->color_map = ReadColorMap(gif, gif->BitPixel);
    if (gif->Verbose) gif->Info();
}

// Every image starts at the top left corner of a pixmap of its own.
static void read_image_block(GifData* gif, bool skip) {
    const Text& descriptor = *gif->RdBytes(9, "dest"_key = gif->TempBuffer);
    const int flags = descriptor[8];
    ColorMap* colors = gif->color_map;
    if (flags & has_color_table)
        colors = ReadColorMap(gif, color_table_size(flags), "dest"_key = gif->LocalColorMap);
    ReadImage(gif, Short(descriptor[4], descriptor[5]), Short(descriptor[6], descriptor[7]), colors,
              flags & is_interlaced, skip);
}

// Images count from 1. The wanted one is 0 for all of them, and negative for the first. A file that ends
// without its trailer ends there all the same.
static void read_blocks(GifData* gif, int wanted) {
    const auto next_block = [=] { return gif_file_ends(gif) ? ';' : gif->RdByte(); };
    for (int introducer = next_block(); introducer != ';'; introducer = next_block()) {
        if (introducer == '!') {
            GifDoExtension(gif);
            continue;
        }
        if (introducer != ',') gif->Error("Bogus char in GIF file"_text, introducer);
        const bool skip = ++gif->ImageCount < wanted;
        read_image_block(gif, skip);
        gif->transparent = no_transparent_index;  // a control block speaks for the image after it alone
        if (skip) continue;
        gif->ImageList =
            cons(in_area(gif->callers_area, [=] { return make<Image>(gif->pix); }), gif->ImageList);
        ++gif->NImages;
        if (wanted != 0) return;
    }
    if (gif->NImages == 0) gif->Error("Too few images in GIF file"_text, gif->ImageCount);
}

static Image* result_of(GifData* gif, Key<int> interval) {
    if (gif->NImages == 1) return gif->ImageList->first.as<Image*>();
    auto* frames = new_array<Image*>(gif->NImages);
    for (int i = gif->NImages; Any frame : each(gif->ImageList)) frames->at(--i) = frame.as<Image*>();
    return make<AnimatedGif>(frames, "interval"_key = interval);
}

Image* LoadGif_body(Text* filename, Key<FColor*, "TransparentColor"> transparent_color,
                    Key<int, "ImageNumber"> wanted, Key<int, "interval"> interval,
                    Key<int, "verbose"> verbose) {
    return in_area_scope(nullptr, [&] {
        auto* gif = make<GifData>(filename, "verbose"_key = verbose);
        gif->callers_area = previous_area();
        gif->TransparentColor = transparent_color.value();
        try_finally(
            [&] {
                read_header(gif);
                read_blocks(gif, wanted.value());
            },
            [&] { gif->Close(); });
        return in_area(gif->callers_area, [&] { return result_of(gif, interval); });
    });
}

void declare_gif_file() {
    define(ReadColorMap, "ReadColorMap");
    define(GifDoExtension, "GifDoExtension");
    define(ReadImage, "ReadImage");
    define(LoadGif, "LoadGif");
}

}  // namespace vorn
