#include "host/fonts.h"

#include <algorithm>
#include <cstdio>

#include "host/host_window.h"
#include "host/primitives.h"
#include "platform/encoding.h"

namespace vorn {

using platform::Font;

int metrics_units_per_inch = platform::screen_units_per_inch;

// Measuring takes no lock: a table that has been outgrown stays valid in the permanent area.
constinit static Lock fonts_lock;
static Array<Word>* fonts = nullptr;
static int last_handle = 0;

const Font* font_of(int handle) {
    Array<Word>* table = fonts;
    return handle > 0 && handle < length_of(table) ? from_word<const Font*>(table->at(handle)) : nullptr;
}

static int add_handle(const Font* font) {
    return with_lock(fonts_lock, [=] {
        if (++last_handle >= length_of(fonts)) fonts = resized(fonts, 2 * last_handle + 64, permanent_area);
        fonts->at(last_handle) = to_word(font);
        return last_handle;
    });
}

void HFreeFont(int font) {
    const Holding holding(fonts_lock);
    if (!font_of(font)) return CHExcept{"Invalid attempt to delete font"}.report();
    fonts->at(font) = 0;
}

// A generic family may be abbreviated.
static std::string_view face_of(std::string_view family) {
    static constexpr std::string_view generic[][2] = {
        {"serif", "Times New Roman"}, {"sans-serif", "Arial"}, {"monospace", "Courier New"}};
    constexpr int longest_face = 31;
    for (const auto& [name, face] : generic)
        if (name.starts_with(family)) return face;
    return family.substr(0, longest_face);
}

int HCreateFont(Text* family, int bold, int italic, int points) {
    const std::string_view face = face_of(family->view());
    const int face_length = static_cast<int>(face.size());
    const int height = std::abs(std::clamp(points, -10000, 10000) * metrics_units_per_inch / 72);
    const Font* font = Font::open(face, bold, italic, height);
    if (!font)
        error("Could not create specified font ", make_text(face), bold ? "-bold" : "",
              italic ? "-italic" : "", "-", points);
    if (font->is_substitute()) {
        const char* style = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
        std::fprintf(stderr, "Could not create specified font %.*s %s\n", face_length, face.data(), style);
    }
    return add_handle(font);
}

static int HFontLoad(Text*) { return add_handle(Font::open("MS Sans Serif", false, false, 10)); }

static int measure(int handle, int otherwise, const auto& metric) {
    const Font* font = font_of(handle);
    return font ? metric(*font) : otherwise;
}

int HFontAscent(int font) {
    return measure(font, 0, [](const Font& it) { return it.ascent(); });
}
int HFontDescent(int font) {
    return measure(font, 0, [](const Font& it) { return it.descent(); });
}
int HFontLetting(int font) {
    return measure(font, 0, [](const Font& it) { return it.external_leading(); });
}
int HFontSpace(int font) {
    return measure(font, 10, [](const Font& it) { return it.width(' '); });
}
int HFontEndOfSentence(int font) { return 2 * HFontSpace(font); }

static int text_width(int handle, std::string_view text) {
    const Font* font = font_of(handle);
    if (!font) font = Font::standard();
    return font ? font->width(text) : 0;
}

int HTextWidth(int font, Text* text, int start, int count) {
    if (!is_slice_of(start, count, text->length)) error("out of bounds in `HTextWidth ()'");
    return text_width(font, text->view(start, count));
}

int HCharWidth(int font, char character) { return text_width(font, {&character, 1}); }

int character_of_code_point(int code_point) {
    if (code_point < 0) return -1;
    const auto character = platform::from_code_point(static_cast<char32_t>(code_point));
    return character ? *character : -1;
}

void declare_host_fonts() {
    define_constant("HFont", type_of<int>());
    define<HCreateFont>("HCreateFont");
    define<HFreeFont>("HFreeFont");
    define<HFontLoad>("HFontLoad");
    define<HFontAscent>("HFontAscent");
    define<HFontDescent>("HFontDescent");
    define<HFontSpace>("HFontSpace");
    define<HFontEndOfSentence>("HFontEndOfSentence");
    define<HFontLetting>("HFontLetting");
    define<HTextWidth>("HTextWidth");
    define<HCharWidth>("HCharWidth");
}

}  // namespace vorn
