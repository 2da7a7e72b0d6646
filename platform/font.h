// Fonts and their metrics. They need no display and may be used from any thread.
//
// A font has one size in device units and a table of whole-number advances for its 256 characters. Measuring
// and drawing both use that table, so a text is exactly as wide as the sum of its parts. Fonts are shared and
// live as long as the process: there is nothing to free, and a pointer to one never dangles.
#pragma once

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
    int ascent() const { return metrics_.ascent; }
    int descent() const { return metrics_.descent; }
    int external_leading() const { return metrics_.external_leading; }
    int width(unsigned char character) const { return metrics_.advances[character]; }
    int width(std::string_view text) const;

    struct Metrics {
        int ascent = 0;
        int descent = 0;
        int external_leading = 0;
        int advances[256] = {};
    };
    struct Glyphs;
    const Glyphs& glyphs() const { return *glyphs_; }

private:
    Font(const Glyphs* glyphs, const Metrics& metrics, bool substitute)
        : glyphs_(glyphs), metrics_(metrics), substitute_(substitute) {}

    const Glyphs* glyphs_;
    Metrics metrics_;
    bool substitute_;
};

}  // namespace platform
