#include "gui/gif_reader.h"

#include <algorithm>
#include <cstdio>

#include "gui/color.h"
#include "gui/lzw.h"
#include "gui/pixmap.h"
#include "kernel/port.h"
#include "runtime/files.h"

namespace vorn {

// Decoding runs on any thread that asks for it, and the words of a reason hold no references.
thread_local static char last_complaint[128];

// What is being read, for the messages: a file or an address, or nothing for data that came as a text.
thread_local static Text* source_name = nullptr;

// One line on standard error, which names what was read when that is known.
static std::nullptr_t complain(const char* message, const char* who = "GIF2FPixmap") {
    if (source_name)
        std::fprintf(stderr, "%s:  %.*s: %s\n", who, static_cast<int>(source_name->length),
                     source_name->data(), message);
    else
        std::fprintf(stderr, "%s:  %s\n", who, message);
    std::fflush(stderr);
    std::snprintf(last_complaint, sizeof last_complaint, "%s", message);
    return nullptr;
}

static void forget_complaints() { last_complaint[0] = '\0'; }

const char* why_gif_failed() { return last_complaint; }

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb default_colors[16] = {{0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
                                    {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {200, 200, 200},
                                    {100, 100, 100}, {100, 100, 255}, {100, 255, 100}, {100, 255, 255},
                                    {255, 100, 100}, {255, 100, 255}, {255, 255, 100}, {255, 255, 255}};

class GifReader {
public:
    explicit GifReader(std::string_view data) : data(data) {}

    FPixmap* read() {
        const bool is_87a = data.starts_with("GIF87a");
        if (!is_87a && !data.starts_with("GIF89a")) return complain("not a GIF file");
        position = signature_bytes + 4;  // past the screen's size
        const int flags = read_byte();
        read_byte();  // the background colour
        if (read_byte() != 0 && is_87a) return complain("corrupt GIF file (screen descriptor)");
        if (!(flags & has_color_table))
            for (int i = 0; i < 256; ++i) color_map[i] = default_colors[i % 16];
        read_color_table(flags);
        return read_blocks();
    }

private:
    static constexpr int signature_bytes = 6;
    static constexpr int has_color_table = 0x80;
    static constexpr int is_interlaced = 0x40;

    bool at_end() const { return position >= data.size(); }
    int read_byte() { return at_end() ? 0 : data[position++]; }

    int read_short() {
        const int low = read_byte();
        return low | read_byte() << 8;
    }

    std::string_view read_bytes(int count) {
        const std::string_view bytes = data.substr(std::min(position, data.size()), count);
        position += bytes.size();
        return bytes;
    }

    static int color_table_size(int flags) { return flags & has_color_table ? 2 << (flags & 7) : 0; }

    void read_color_table(int flags) {
        const std::string_view table = read_bytes(sizeof(Rgb) * color_table_size(flags));
        table.copy(reinterpret_cast<char*>(color_map), table.size());
        has_colors |= flags & has_color_table;
    }

    // Answers whether the empty sub-block that ends them was there.
    bool read_sub_blocks(const auto& take) {
        while (!at_end()) {
            const int size = read_byte();
            if (size == 0) return true;
            take(read_bytes(size));
        }
        return false;
    }

    void skip_sub_blocks() {
        read_sub_blocks([](std::string_view) {});
    }

    void skip_image() {
        read_bytes(8);
        read_bytes(sizeof(Rgb) * color_table_size(read_byte()) + 1);
        skip_sub_blocks();
    }

    // A graphic control extension before the image may name a colour index through which the page shows.
    void read_extension(bool after_image) {
        constexpr int graphic_control = 0xF9;
        constexpr int has_transparent_index = 1;
        bool is_first_block = read_byte() == graphic_control && !after_image;
        read_sub_blocks([&](std::string_view block) {
            if (!std::exchange(is_first_block, false) || block.size() < 4) return;
            transparent_index = block[0] & has_transparent_index ? static_cast<std::uint8_t>(block[3]) : none;
        });
    }

    FPixmap* read_blocks() {
        FPixmap* image = nullptr;
        while (!at_end()) {
            const int introducer = read_byte();
            if (introducer == ';') break;
            if (introducer == '!') {
                read_extension(image != nullptr);
            } else if (introducer == ',' && image) {
                skip_image();
            } else if (introducer == ',') {
                if (!(image = read_image())) return nullptr;
            } else {
                char message[64];
                std::snprintf(message, sizeof message, "Unknown block type (0x%02x) at offset 0x%zx",
                              introducer, position - 1);
                complain(message);
                return image;
            }
        }
        return image ? image : complain("no image data found in GIF file");
    }

    FPixmap* read_image() {
        read_bytes(4);  // where it lies on the screen
        const int width = read_short();
        const int height = read_short();
        const int flags = read_byte();
        read_color_table(flags);
        if (!has_colors) complain("No colormap in this GIF file.  Assuming EGA colors.");
        if (at_end()) return complain("no image data found in GIF file");  // it ends in the descriptor
        const int minimum_code_size = read_byte();
        if (!LzwDecoder::accepts(minimum_code_size)) {
            char message[64];
            std::snprintf(message, sizeof message, "invalid LZW minimum code size %d", minimum_code_size);
            return complain(message);
        }
        if (width == 0 || height == 0) return complain("no image data found in GIF file");
        if (!is_possible_image_size(width, height))
            return complain(why_image_size_is_impossible(width, height));

        pixmap = make<FPixmap>("width"_key = width, "height"_key = height);
        interlaced = flags & is_interlaced;
        if (!read_pixels(minimum_code_size)) complain("This GIF file seems to be truncated.  Winging it.");
        return pixmap;
    }

    // In a frame of its own, which is not yet there when the pixmap is made. A collection would take what
    // the last picture left in the decoder's tables for thousands of references.
    [[gnu::noinline]] bool read_pixels(int minimum_code_size) {
        LzwDecoder decoder(minimum_code_size);
        return read_sub_blocks([&](std::string_view bytes) { decode(decoder, bytes); });
    }

    // Codes lie least significant bit first, and run on from one sub-block into the next.
    void decode(LzwDecoder& decoder, std::string_view bytes) {
        for (const char byte : bytes) {
            if (decoder.has_ended() || rows_done == pixmap->height) return;
            bits |= byte << bit_count;
            for (bit_count += 8; bit_count >= decoder.code_width() && !decoder.has_ended();) {
                const int width = decoder.code_width();
                for (const int index : decoder.decode(bits & ((1 << width) - 1))) put_pixel(index);
                bits >>= width;
                bit_count -= width;
            }
        }
    }

    void put_pixel(int index) {
        if (rows_done == pixmap->height) return;
        if (column == 0) row = interlaced ? interlaced_row(rows_done, pixmap->height) : rows_done;
        if (index != transparent_index) pixmap->pixels->at(row * pixmap->width + column) = color_of(index);
        if (++column < pixmap->width) return;
        column = 0;
        ++rows_done;
    }

    FColor* color_of(int index) {
        if (!colors[index]) {
            const auto [r, g, b] = color_map[index];
            const int scale = r == 255 && g == 255 && b == 255 ? FMaxIntensity / 255 : 256;
            colors[index] = FAllocColor(r * scale, g * scale, b * scale);
        }
        return colors[index];
    }

    std::string_view data;
    std::size_t position = 0;

    static constexpr int none = -1;
    int transparent_index = none;  // whose pixels stay empty

    Rgb color_map[256]{};
    FColor* colors[256]{};
    bool has_colors = false;

    FPixmap* pixmap = nullptr;
    bool interlaced = false;
    int bits = 0;
    int bit_count = 0;
    int column = 0;
    int row = 0;
    int rows_done = 0;
};

}  // namespace

FPixmap* GIF2FPixmap(Text* data, int offset, int length) {
    forget_complaints();
    if (!data || !is_slice_of(offset, length, data->length)) return complain("GIF data read failed");
    return GifReader(data->view(offset, length)).read();
}

constexpr int max_file_bytes = max_object_bytes - 2 * word_bytes;

// The length may have come from a server, so memory is taken only as the data arrives.
FPixmap* LoadGIF(InputPort* port, int length) {
    forget_complaints();
    if (length < 0) return complain("GIF data read failed", "LoadGIF");
    Text* piece = new_array<char>(2048);
    Text* data = nullptr;
    int total = 0;
    while (length == 0 || total < length) {
        const int count =
            port->ReadText(piece, length ? std::min(piece->length, length - total) : piece->length);
        if (count < 0 && total == 0) return complain("GIF data read failed", "LoadGIF");
        if (count <= 0) break;
        if (count > max_file_bytes - total) return complain("not enough memory to read gif file", "LoadGIF");
        if (total + count > length_of(data))
            data = resized(data, std::min(2 * (total + count), max_file_bytes));
        total += static_cast<int>(piece->view(0, count).copy(data->data() + total, count));
    }
    return GIF2FPixmap(data ? data : piece, 0, total);
}

static FPixmap* read_gif_file(int handle) {
    const int length = host_file_length(handle);
    if (length < 0 || length > max_file_bytes)
        return complain("not enough memory to read gif file", "LoadGIFFile");
    Text* data = new_array<char>(length);
    if (host_read_block(handle, data, 0, length) < length)
        return complain("GIF data read failed", "LoadGIFFile");
    return GIF2FPixmap(data, 0, length);
}

FPixmap* read_gif_from(InputPort* port, int length, Text* name) {
    return with_value(source_name, name, [=] { return LoadGIF(port, length); });
}

FPixmap* LoadGIFFile(Text* filename) {
    forget_complaints();
    const int handle = host_open(filename, "r"_text);
    if (handle == no_handle) return nullptr;
    return with_value(source_name, filename, [=] {
        return try_finally([=] { return read_gif_file(handle); }, [=] { host_close(handle); });
    });
}

void declare_gif_reader() {
    define<LoadGIFFile>("LoadGIFFile");
    define<LoadGIF>("LoadGIF");
    define<GIF2FPixmap>("GIF2FPixmap");
}

}  // namespace vorn
