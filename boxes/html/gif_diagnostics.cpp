// For finding out what is wrong with a GIF file, or with the decoder.
#include <algorithm>

#include "boxes/core/image.h"
#include "boxes/html/gif_data.h"
#include "elaborate/toplevel/contexts.h"
#include "kernel/file_port.h"
#include "kernel/format.h"
#include "kernel/printer.h"

namespace vorn {

static int LWZReadByte1(GifData* gif, int start, int code_size) {
    const int result = LWZReadByte(gif, start, code_size);
    format(debug_output, "{LWZReadByte g ~d ~d} = ~d~%", start, code_size, result);
    output("  sp=", gif->sp, ". zero=", gif->zero_data_block, ", code-size=", gif->code_size,
           "max-code=", gif->max_code, ". firstcode=", gif->firstcode, ", clear-code=", gif->clear_code,
           ", fresh=", gif->fresh);
    return result;
}

static int GetCode1(GifData* gif, int code_size, int reset) {
    const int result = GetCode(gif, code_size, reset);
    format(debug_output, "{GetCode g ~d ~d} = ~d~%", code_size, reset, result);
    return result;
}

static void dump_byte(OutputPort* port, std::string_view line_head, int offset, int byte) {
    if (offset % 16 == 0) format(port, line_head, offset);
    format(port, byte < 16 ? "  ~x" : " ~x", byte);
}

void dump_body(Text* bytes, Key<Text*, "msg"> message, Key<int, "nbytes"> count,
               Key<OutputPort*, "port"> given) {
    OutputPort* port = given.value_or(debug_output);
    if (message.value()) port->WriteText(message.value());
    for (int i = 0; i < std::min(bytes->length, count.value_or(bytes->length)); ++i)
        dump_byte(port, "~%  ~x:\t", i, bytes->at(i));
    format(port, "~%");
}

static void dump_file(Text* filename, Key<OutputPort*, "port"> given) {
    OutputPort* port = given.value_or(debug_output);
    InputPort* file = make<FileInputPort>(filename);
    try_finally(
        [&] {
            format(port, "Hex dump of file '~a':", filename);
            for (int offset = 0; file->PeekCh() != end_of_input; ++offset)
                dump_byte(port, "~%  ~d:\t", offset, file->ReadCh());
            format(port, "~%");
        },
        [&] { file->Close(); });
}

static void check_area(Image* image) {
    constexpr int pixels_shown = 20;
    const auto area_of = [](Any value) { return pointer_area(value.value); };
    ColorMap* pixels = image->bits.as<FPixmap*>()->pixels;
    output("Check-area ", image, ": Area=", area_of(image));
    output("   bits=", image->bits, "; area=", area_of(image->bits));
    output("   pixels=", pixels, "; area= ", area_of(pixels));
    for (int i = 0; i < std::min(pixels_shown, length_of(pixels)); ++i)
        output("     pxl ", i, ":", pixels->at(i), "; area=", area_of(pixels->at(i)));
}

void declare_gif_diagnostics() {
    define<LWZReadByte1>("LWZReadByte1");
    define<GetCode1>("GetCode1");
    define(dump, "dump");
    define<dump_file>("dump-file");
    define<check_area>("check-area");
}

}  // namespace vorn
