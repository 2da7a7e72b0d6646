// The side of a font that only surfaces see: its cairo face and the glyph of each character.
#pragma once

#include <cairo.h>

#include "platform/font.h"

namespace platform {

struct Font::Glyphs {
    cairo_font_face_t* face = nullptr;
    int height = 0;
    unsigned indices[256] = {};  // 0 for a character that draws nothing

    enum class Rendering { smooth, crisp, paper };
    void select(cairo_t* context, Rendering rendering) const;
};

}  // namespace platform
