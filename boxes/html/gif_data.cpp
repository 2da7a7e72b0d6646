#include "boxes/html/gif_data.h"

#include <algorithm>

#include "gui/pixmap.h"
#include "kernel/file_port.h"
#include "kernel/format.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"

namespace vorn {

static void init(GifData* self, Any filename, Key<int> verbose) {
    self->Name = filename.as<Text*>();
    self->in = make<FileInputPort>(self->Name);
    self->Verbose = verbose.value();
    self->GifBuffer = new_array<char>(256);
    self->TempBuffer = new_array<char>(10);
    self->GetCodeBuffer = new_array<char>(280);
    self->LocalColorMap = new_array<FColor*>(gif_color_map_size);
    self->table = new_array<int>(2 * exp_max_lwz);
    self->stack = new_array<int>(2 * exp_max_lwz);
    self->transparent = no_transparent_index;
}

static void Close(GifData* self) { self->in->Close(); }

static int RdByte(GifData* self) {
    const int byte = self->in->ReadCh();
    if (byte == end_of_input) self->Error("Premature EOF"_text);
    ++self->InCount;
    return byte;
}

bool gif_file_ends(GifData* gif) { return gif->in->PeekCh() == end_of_input; }

int Short_body(int low, int high) { return (high & 0xFF) << 8 | (low & 0xFF); }

static int RdShort(GifData* self) {
    const int low = self->RdByte();
    return Short(low, self->RdByte());
}

static int RdInt(GifData* self) {
    const int low = self->RdShort();
    return self->RdShort() << 16 | low;
}

static Text* RdBytes(GifData* self, int count, Key<Text*> dest) {
    Text* bytes = dest.supplied ? dest.value() : new_array<char>(count);
    const int obtained = std::max(self->in->ReadText(bytes, count), 0);
    self->InCount += obtained;
    if (obtained < count) self->Error("Premature EOF in RdBytes "_text, count, obtained);
    return bytes;
}

static void Message(GifData* self, Text* message, Vector* details) {
    format(debug_output, " reading GIF file ~a at byte position ~d: ~a", self->Name, self->InCount, message);
    for (Any detail : *details) format(debug_output, " ~a", detail);
    format(debug_output, "~%");
}

// The error says all that the line of a message would, so the line is not written as well.
static void Error(GifData* self, Text* message, Rest details) {
    error(build_text([&](StringBuffer* line) {
        format(line->output, "Cannot read GIF file ~a at byte position ~d: ~a", self->Name, self->InCount,
               message);
        for (Any detail : details) format(line->output, " ~a", detail);
    }));
}

static void Warning(GifData* self, Text* message, Rest details) {
    if (!self->Verbose) return;
    format(debug_output, "~%Warning");
    self->Message(message, details.vector);
}

static void Info(GifData* self, Key<OutputPort*> given) {
    OutputPort* port = given.value_or(debug_output);
    format(port, "GIF file '~a':~%", self->Name);
    format(port, "  width=~a, height=~a, BitPixel=~d, ColorResolution=~d, Background=~d, AspectRatio=~d~%",
           self->width, self->height, self->BitPixel, self->ColorResolution, self->Background,
           self->AspectRatio);
    format(port, "  byte4=0x~x, HasGlobalMap=~d~%", self->byte4, self->HasGlobalMap);
}

static void pix_alloc(GifData* self) {
    if (!is_possible_image_size(self->width, self->height)) {
        if (self->width > 0 && self->height > 0)
            self->Error(make_text(why_image_size_is_impossible(self->width, self->height)));
        self->Error("Bad file format"_text, self->width, self->height);
    }
    self->pix = in_area(self->callers_area, [=] {
        return make<FPixmap>("width"_key = self->width, "height"_key = self->height);
    });
}

static void pix_done(GifData* self, int, int, int, int) {
    if (const int missing = std::ranges::count(*self->pix->pixels, nullptr))
        self->Warning("Void pixels = "_text, missing);
    self->pix->Invalidate();
}

// A row wider than the logical screen goes on in the next row of the pixmap.
static void pix_set(GifData* self, int x, int y, FColor* color) {
    if (!self->pix) self->Error("Setting pixel of unallocated pix"_text);
    if (x < 0 || y < 0 || std::int64_t{y} * self->pix->width + x >= length_of(self->pix->pixels))
        self->Error("Image larger than the logical screen at pixel"_text, x, y);
    self->pix->PutPixel(x, y, color);
}

static int push(GifData* self, int value) { return self->stack->at(self->sp++) = value; }
static int pop(GifData* self) { return self->stack->at(--self->sp); }

void declare_gif_data() {
    Class<"GifData", GifData>()
        .field("Name", &GifData::Name)
        .field("in", &GifData::in)
        .field("Verbose", &GifData::Verbose)
        .field("InCount", &GifData::InCount)
        .field("GifBuffer", &GifData::GifBuffer)
        .field("GifBufferSize", &GifData::GifBufferSize)
        .field("TempBuffer", &GifData::TempBuffer)
        .field("LocalColorMap", &GifData::LocalColorMap)
        .field("TransparentColor", &GifData::TransparentColor)
        .field("ImageCount", &GifData::ImageCount)
        .field("callers-area", &GifData::callers_area)
        .field("pix", &GifData::pix)
        .field("ImageList", &GifData::ImageList)
        .field("NImages", &GifData::NImages)
        .field("GetCodeBuffer", &GifData::GetCodeBuffer)
        .field("curbit", &GifData::curbit)
        .field("lastbit", &GifData::lastbit)
        .field("done", &GifData::done)
        .field("last-byte", &GifData::last_byte)
        .field("fresh", &GifData::fresh)
        .field("code", &GifData::code)
        .field("incode", &GifData::incode)
        .field("code-size", &GifData::code_size)
        .field("set-code-size", &GifData::set_code_size)
        .field("max-code", &GifData::max_code)
        .field("max-code-size", &GifData::max_code_size)
        .field("firstcode", &GifData::firstcode)
        .field("oldcode", &GifData::oldcode)
        .field("clear-code", &GifData::clear_code)
        .field("end-code", &GifData::end_code)
        .field("table", &GifData::table)
        .field("stack", &GifData::stack)
        .field("sp", &GifData::sp)
        .field("zero-data-block", &GifData::zero_data_block)
        .field("color-map", &GifData::color_map)
        .field("width", &GifData::width)
        .field("height", &GifData::height)
        .field("byte4", &GifData::byte4)
        .field("HasGlobalMap", &GifData::HasGlobalMap)
        .field("BitPixel", &GifData::BitPixel)
        .field("ColorResolution", &GifData::ColorResolution)
        .field("Background", &GifData::Background)
        .field("AspectRatio", &GifData::AspectRatio)
        .field("gif89", &GifData::gif89)
        .field("transparent", &GifData::transparent)
        .field("delay-time", &GifData::delay_time)
        .field("input-flag", &GifData::input_flag)
        .field("disposal", &GifData::disposal)
        .init<init>()
        .method<&GifData::Close, Close>("Close")
        .method<&GifData::RdByte, RdByte>("RdByte")
        .method<&GifData::RdShort, RdShort>("RdShort")
        .method<&GifData::RdInt, RdInt>("RdInt")
        .method<&GifData::RdBytes, RdBytes>("RdBytes")
        .method<&GifData::Message, Message>("Message")
        .method<&GifData::Error, Error>("Error")
        .method<&GifData::Warning, Warning>("Warning")
        .method<&GifData::Info, Info>("Info")
        .method<&GifData::pix_alloc, pix_alloc>("pix-alloc")
        .method<&GifData::pix_done, pix_done>("pix-done")
        .method<&GifData::pix_set, pix_set>("pix-set")
        .method<&GifData::push, push>("push")
        .method<&GifData::pop, pop>("pop");
    define_constant("GIF-COLOR-MAP-SIZE", gif_color_map_size);
    define_constant("MAX-LWZ-BITS", max_lwz_bits);
    define_constant("EXP-MAX-LWZ", exp_max_lwz);
    define(Short, "Short");
}

}  // namespace vorn
