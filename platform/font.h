// Fonts and their metrics. They need no display and may be used from any thread.
//
// A font has one size in device units and a table of whole-number advances for its 256 characters. Measuring
// and drawing both use that table, so a text is exactly as wide as the sum of its parts. Fonts are shared and
// live as long as the process: there is nothing to free, and a pointer to one never dangles.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

constexpr int screen_units_per_inch = 96;

class Font {
public:
    // `height` is the em size in device units. "Times New Roman", "Arial", "Courier New" and "MS Sans Serif"
    // are served by the Liberation faces; "symbol" has Greek letters and mathematical signs at their
    // traditional byte values; case does not matter. An unknown face gives a substitute. Null only when the
    // system has no usable font at all.
    static const Font* open(std::string_view face, bool bold, bool italic, int height);

    // What a surface draws with until it is given a font.
    static const Font* standard();

    bool is_substitute() const { return substitute_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int external_leading() const { return external_leading_; }
    int width(unsigned char character) const { return advances_[character]; }
    int width(std::string_view text) const;

    struct Glyphs;
    const Glyphs& glyphs() const { return *glyphs_; }

    ~Font();

private:
    Font(std::unique_ptr<Glyphs> glyphs, bool substitute);

    std::unique_ptr<Glyphs> glyphs_;
    bool substitute_;
    int ascent_ = 0;
    int descent_ = 0;
    int external_leading_ = 0;
    int advances_[256] = {};
};

}  // namespace platform
