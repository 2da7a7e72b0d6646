// What stands between the texts of a page: line breaks, rules and indentation.
#include "boxes/core/defaults.h"
#include "boxes/text/raster_box.h"
#include "gui/color.h"

namespace vorn {

// A middle part and no last line: whatever follows starts at the left edge, that far down. The space below
// is read at every width: a class of its own above the break, or a move of a paragraph that holds it, may
// change it without telling it.
static void end_line(ParaSep* self, int width, Key<int> f_offset) {
    self->graphic_clear_vertical_parameters();
    self->m_height = self->property<int>("psep"_sym);
    self->graphic_width = width;
    self->f_offset = f_offset.value();
}

static void property_changed(ParaSep* self, Symbol* name, Any value) {
    if (name == "psep"_sym) self->invalidate_layout();
    self->property_changed.of<Graphic>(name, value);
}

Graphic* br_body(Key<int, "psep"> space_below) { return make<ParaSep>("psep"_key = space_below.value()); }

template <class... Extent>
static Frame* make_rule(const Extent&... extent) {
    return make<Frame>("background"_key = gray, extent..., "border-style"_key = "groove"_sym,
                       "border-width"_key = 2);
}

Frame* hrule_body(Key<int, "height"> height) {
    return make_rule("h-stretch"_key = unlimited_stretch, "height"_key = height.value_or(1));
}

Frame* vrule_body(Key<int, "width"> width) {
    return make_rule("v-stretch"_key = unlimited_stretch, "width"_key = width.value_or(1));
}

FColor* rgb_body(int r, int g, int b) { return FAllocColor(r, g, b); }

static void init_indented(IndentedBox* self, Key<int> indent, Rest rest) {
    self->indent = indent.value_or(20);
    self->Hbox::init(rest);
}

static void request_indented_width(IndentedBox* self) {
    self->set_origin("x-origin"_key = -self->indent);
    self->rectangular_request_width.of<Hbox>();
    self->min_width += self->indent;
}

void declare_separators() {
    Class<"ParaSep", ParaSep, Graphic>()
        .init<init_as<Graphic>>()
        .override<property_changed>("property-changed")
        .override<do_nothing>("draw")
        .override<do_nothing>("graphic-request-width")
        .override<end_line>("graphic-set-width");
    define(br, "br");
    define(vrule, "vrule");
    define(hrule, "hrule");
    define(rgb, "rgb");
    Class<"IndentedBox", IndentedBox, Hbox>()
        .field("indent", &IndentedBox::indent)
        .init<init_indented>()
        .override<request_indented_width>("rectangular-request-width");
}

}  // namespace vorn
