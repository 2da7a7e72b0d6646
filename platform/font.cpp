#include "platform/font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <freetype/ftadvanc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/encoding.h"
#include "platform/font_glyphs.h"

namespace platform {
namespace {

constexpr int standard_height = 13;
constexpr int greatest_height = 8000;
constexpr char symbol_family[] = "standard symbols ps";

std::string installed_family(std::string_view face) {
    constexpr std::pair<std::string_view, const char*> aliases[] = {
        {"times new roman", "liberation serif"},
        {"arial", "liberation sans"},
        {"ms sans serif", "liberation sans"},
        {"courier new", "liberation mono"},
        {"symbol", symbol_family},
    };
    std::string family = to_lower_case(face);
    for (auto [alias, installed] : aliases)
        if (family == alias) return installed;
    return family;
}

// A face at no particular size.
struct Typeface {
    cairo_font_face_t* face = nullptr;
    bool substitute = false;
};

bool belongs_to_family(FcPattern* font, const std::string& family) {
    FcChar8* name;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; i++)
        if (to_lower_case(reinterpret_cast<char*>(name)) == family) return true;
    return false;
}

Typeface match_typeface(const std::string& family, bool bold, bool italic) {
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    std::string utf8_family = to_utf8(family);
    Pattern wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8_family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result;
    Pattern found(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
    if (!found) return {};

    // Only the file is taken from the match: the desktop's rendering preferences must not change a layout.
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> kept(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_EMBOLDEN, nullptr), FcObjectSetDestroy);
    Pattern file(FcPatternFilter(found.get(), kept.get()), FcPatternDestroy);
    return {cairo_ft_font_face_create_for_pattern(file.get()), !belongs_to_family(found.get(), utf8_family)};
}

// A font's face at its size, open for reading tables.
class OpenFace {
public:
    explicit OpenFace(const Font::Glyphs& glyphs) {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
        cairo_t* context = cairo_create(scratch);
        glyphs.select(context, Font::Glyphs::Rendering::smooth);
        scaled_ = cairo_scaled_font_reference(cairo_get_scaled_font(context));
        cairo_destroy(context);
        cairo_surface_destroy(scratch);
        face_ = cairo_ft_scaled_font_lock_face(scaled_);
    }
    ~OpenFace() {
        if (face_) cairo_ft_scaled_font_unlock_face(scaled_);
        cairo_scaled_font_destroy(scaled_);
    }
    OpenFace(const OpenFace&) = delete;

    FT_Face get() const { return face_; }

private:
    cairo_scaled_font_t* scaled_;
    FT_Face face_;
};

void map_text_characters(FT_Face face, unsigned* indices) {
    for (int character = ' '; character < 256; character++)
        indices[character] = FT_Get_Char_Index(face, to_code_point(character));
}

// In the symbol face the byte is the code. Which of its character maps says so depends on the file's format.
void map_symbol_characters(FT_Face face, unsigned* indices) {
    FT_CharMap usual = face->charmap;
    if (FT_Get_Char_Index(face, 'a') == 0) FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM);
    for (int character = ' '; character < 256; character++)
        indices[character] = FT_Get_Char_Index(face, character);
    if (usual) FT_Set_Charmap(face, usual);
}

Font::Metrics measure(FT_Face face, const Font::Glyphs& glyphs, bool is_symbol) {
    auto scaled = [&](long font_units) {
        return int(std::lround(double(font_units) * glyphs.height / face->units_per_EM));
    };
    Font::Metrics metrics;
    // The symbol face declares less height than its bracket pieces and large operators have.
    metrics.ascent = scaled(is_symbol ? face->bbox.yMax : face->ascender);
    metrics.descent = scaled(is_symbol ? -face->bbox.yMin : -face->descender);
    metrics.external_leading =
        is_symbol ? 0 : std::max(0, scaled(face->height - face->ascender + face->descender));

    // A character without a glyph is as wide as a blank.
    for (int character = 0; character < 256; character++) {
        unsigned index =
            glyphs.indices[character] ? glyphs.indices[character] : glyphs.indices[std::size_t{' '}];
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) == 0)
            metrics.advances[character] = scaled(advance);
    }
    return metrics;
}

struct FontCache {
    std::mutex mutex;
    std::map<std::tuple<std::string, bool, bool>, Typeface> typefaces;
    std::map<std::pair<const Typeface*, int>, const Font*> fonts;

    const Typeface& typeface(const std::string& family, bool bold, bool italic) {
        auto [entry, is_new] = typefaces.try_emplace({family, bold, italic});
        if (is_new) entry->second = match_typeface(family, bold, italic);
        return entry->second;
    }
};

}  // namespace

void Font::Glyphs::select(cairo_t* context, Rendering rendering) const {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(
        options, rendering == Rendering::crisp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(
        options, rendering == Rendering::paper ? CAIRO_HINT_STYLE_NONE : CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(context, face);
    cairo_set_font_size(context, height);
}

const Font* Font::open(std::string_view face, bool bold, bool italic, int height) {
    static FontCache& cache = *new FontCache;
    std::string family = installed_family(face);
    height = height <= 0 ? standard_height : std::min(height, greatest_height);

    std::lock_guard lock(cache.mutex);
    const Typeface& typeface = cache.typeface(family, bold, italic);
    if (!typeface.face) return nullptr;
    const Font*& font = cache.fonts[{&typeface, height}];
    if (font) return font;

    auto glyphs = std::make_unique<Glyphs>(Glyphs{typeface.face, height});
    OpenFace open_face(*glyphs);
    if (!open_face.get() || !FT_IS_SCALABLE(open_face.get())) return nullptr;
    bool is_symbol = family == symbol_family && !typeface.substitute;
    (is_symbol ? map_symbol_characters : map_text_characters)(open_face.get(), glyphs->indices);
    Metrics metrics = measure(open_face.get(), *glyphs, is_symbol);
    return font = new Font(glyphs.release(), metrics, typeface.substitute);
}

const Font* Font::standard() {
    static const Font* font = open("Arial", false, false, standard_height);
    return font;
}

int Font::width(std::string_view text) const {
    int total = 0;
    for (unsigned char character : text) total += width(character);
    return total;
}

}  // namespace platform
