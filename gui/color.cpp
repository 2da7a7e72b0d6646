#include "gui/color.h"

#include <algorithm>

#include "host/primitives.h"

namespace vorn {

FColor* FAllocColor(int r, int g, int b) {
    Context* context = the_current_context();
    for (FColor* color : chain(context->allocated_colors))
        if (color->r == r && color->g == g && color->b == b) return color;
    return make_in<FColor>(context->default_area, r, g, b);
}

FColor* HParseColor(Text* name) {
    const int pixel = HAllocNamedColor(name);
    return FAllocColor(pixel << 8 & 0xFF00, pixel & 0xFF00, pixel >> 8 & 0xFF00);
}

FColor* any_to_color(Any value) {
    if (value.is_void() || value.is<FColor*>()) return value.as<FColor*>();
    if (auto* name = value.try_as<Symbol*>()) return HParseColor(name->pname);
    fail("Bad color value ", value);
}

static void init(FColor* self, int r, int g, int b) {
    self->lt3D = self->dk3D = nullptr;
    self->r = r;
    self->g = g;
    self->b = b;
    self->pixel = HAllocColor(r, g, b);
    self->next = the_current_context()->allocated_colors;
    the_current_context()->allocated_colors = self;
}

static Any vorn_source(FColor* self) { return list_of("rgb"_sym, self->r, self->g, self->b); }
static int darker(FColor*, int component) { return component * 6 / 10; }
static int lighter(FColor*, int component) {
    return std::min(component * 14 / 10, (component + FMaxIntensity) / 2);
}

// The companions are the colour's own to keep, so they come from the area that it lives in if that is
// permanent: a page's context may end long before one of the toolkit's colours does.
static void Alloc3DColors(FColor* self) {
    if (self->lt3D) return;
    const bool outlives_context = the_current_context()->default_area != permanent_area &&
                                  area_contains_pointer(permanent_area, to_word(self));
    const auto companion = [=](int r, int g, int b) {
        return outlives_context ? make_in<FColor>(permanent_area, r, g, b) : FAllocColor(r, g, b);
    };
    self->dk3D = companion(self->darker(self->r), self->darker(self->g), self->darker(self->b));
    self->lt3D = companion(self->lighter(self->r), self->lighter(self->g), self->lighter(self->b));
    if (!outlives_context) return;
    the_current_context()->allocated_colors = self->dk3D->next;
    self->dk3D->next = self->lt3D->next = nullptr;
}

void declare_color() {
    define_constant("FMaxIntensity", FMaxIntensity);
    Class<"FColor", FColor>()
        .field("next", &FColor::next)
        .field("lt3D", &FColor::lt3D)
        .field("dk3D", &FColor::dk3D)
        .field("r", &FColor::r)
        .field("g", &FColor::g)
        .field("b", &FColor::b)
        .field("pixel", &FColor::pixel)
        .init<init>()
        .method<&FColor::vorn_source, vorn_source>("vorn-source")
        .method<&FColor::darker, darker>("darker")
        .method<&FColor::lighter, lighter>("lighter")
        .method<&FColor::Alloc3DColors, Alloc3DColors>("Alloc3DColors");
    define<FAllocColor>("FAllocColor");
    define<HParseColor>("HParseColor");
    define<any_to_color>("any-to-color");
}

}  // namespace vorn
