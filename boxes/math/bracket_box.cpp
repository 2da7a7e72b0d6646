#include <algorithm>

#include "boxes/math/math_boxes.h"
#include "boxes/math/symbol_font.h"
#include "gui/graphic_context.h"

namespace vorn {

PROCEDURE(height_in_points, int(int pixels));
PROCEDURE(single_bracket_char, int(int top_piece));

// The ascent and descent of "serif" at 36 points. Asking the font would load it into every program, even one
// that draws nothing, so a test holds these to it.
constexpr float serif_pixels_per_point = (43 + 10) / 36.0f;

static Global<float> pixels_per_point;

int height_in_points_body(int pixels) {
    return static_cast<int>(static_cast<float>(pixels) / pixels_per_point);
}

int single_bracket_char_body(int top_piece) {
    using namespace symbol_font;
    for (const Bracket& bracket : {left_parenthesis, right_parenthesis, left_square_bracket,
                                   right_square_bracket, left_brace, right_brace, integral})
        if (bracket.top == top_piece) return bracket.whole;
    return top_piece;
}

static void init(BracketBox* self, int ltop, int lextend, int lbottom, int rtop, int rextend, int rbottom,
                 Rest content) {
    self->FontGraphic::init(content);
    self->ltop = ltop;
    self->lextend = lextend;
    self->lbottom = lbottom;
    self->rtop = rtop;
    self->rextend = rextend;
    self->rbottom = rbottom;
}

static void request_width(BracketBox* self) {
    Graphic* content = self->children;
    lay_out_at_min_width(content);
    const int content_size = height_in_points(first_line_height(content));
    const int text_size = self->get_font()->pointsize;
    self->use_single = self->lextend == 0 || content_size <= 2 * text_size;
    self->font = FCreateFont("symbol"_text, "pointsize"_key = self->use_single ? content_size : text_size);
    const int character = self->use_single ? single_bracket_char(self->ltop) : self->lextend;
    self->h_offset = CharWidth(self->font, static_cast<char>(character));
    self->min_width = content->graphic_min_width + (self->rextend ? 2 : 1) * self->h_offset;
}

static void set_width(BracketBox* self, int) {
    Graphic* content = self->children;
    const int spare = std::max(self->font->ascent + 2 * self->font->descent - first_line_height(content), 0);
    const int above = spare / 2;
    content->set_position("x"_key = self->h_offset, "y"_key = above);
    self->ascent = content->min_f_ascent + above;
    self->descent = content->min_f_descent + spare - above;
}

namespace {

// Draws a bracket in horizontal bands, each with a single piece that is cut off at its edges. Pieces are
// shorter than a line of their font, so stacked as lines they would leave gaps; and where they overlapped, a
// straight one would show beside a curved one.
class PiecePainter {
public:
    PiecePainter(const BracketBox* box, GraphicContext* gc, int x) : box(box), gc(gc), x(x) {}

    // Every piece has ink from its baseline up to this height.
    int piece_height() const { return std::max(box->font->ascent * 7 / 8, 1); }

    void draw(int piece, int baseline, int top, int bottom) const {
        FRect* visible = gc->get_clip_rect();
        if (top < bottom && top < visible->bottom && visible->top < bottom) {
            clip(visible, std::max(top, visible->top), std::min(bottom, visible->bottom));
            gc->draw_char(x, baseline, static_cast<char>(piece));
            clip(visible, visible->top, visible->bottom);
        }
        visible->free();
    }

    void fill(int piece, int top, int bottom) const {
        for (int y = top; y < bottom; y += piece_height())
            draw(piece, y + piece_height(), y, std::min(y + piece_height(), bottom));
    }

private:
    void clip(const FRect* visible, int top, int bottom) const {
        FRect* band = make_rectangle(box->to_window_x(visible->left), box->to_window_y(top),
                                     box->to_window_x(visible->right), box->to_window_y(bottom));
        gc->set_clip_rect_global(band);
        band->free();
    }

    const BracketBox* box;
    GraphicContext* gc;
    int x;
};

}  // namespace

static bool is_point_of_brace(int piece) {
    return piece == symbol_font::left_brace.extension || piece == symbol_font::right_brace.extension;
}

// The stem of a right parenthesis lies beyond the width of its pieces, where the box would cut it off.
static int overhang_of(int piece, FFont* font) {
    return piece == symbol_font::right_parenthesis.extension ? (font->ascent + 5) / 10 : 0;
}

static void draw_bracket(BracketBox* self, GraphicContext* gc, int x, int top, int extension, int bottom) {
    FFont* font = self->font;
    if (self->use_single) return gc->draw_char(x, font->ascent, static_cast<char>(single_bracket_char(top)));

    const PiecePainter painter(self, gc, x - overhang_of(extension, font));
    const int height = self->rectangular_get_height();
    const int bottom_baseline = height - font->descent;

    // A brace has its point once, between two plain stems.
    const int point_height = is_point_of_brace(extension) ? painter.piece_height() : 0;
    const int stem = point_height ? symbol_font::brace_stem : extension;
    const int point_top = (font->ascent - painter.piece_height() + bottom_baseline - point_height) / 2;
    const int point_bottom = point_top + point_height;
    const int top_end = std::min(font->ascent, point_top);
    const int bottom_start = std::max(bottom_baseline - painter.piece_height(), point_bottom);

    painter.draw(top, font->ascent, 0, top_end);
    painter.fill(stem, top_end, point_top);
    painter.fill(extension, point_top, point_bottom);
    painter.fill(stem, point_bottom, bottom_start);
    painter.draw(bottom, bottom_baseline, bottom_start, height);
}

static void draw(BracketBox* self, GraphicContext* gc) {
    gc->set_font(self->font);
    gc->set_color(self->get_property("color"_sym));
    self->draw_bracket(gc, 0, self->ltop, self->lextend, self->lbottom);
    if (self->rextend)
        self->draw_bracket(gc, self->h_offset + self->children->graphic_get_width(), self->rtop,
                           self->rextend, self->rbottom);
}

void declare_bracket_box() {
    define_constant(pixels_per_point, "pixels-per-point", serif_pixels_per_point);
    define(height_in_points, "height-in-points");
    define(single_bracket_char, "single-bracket-char");
    Class<"BracketBox", BracketBox, FontGraphic>()
        .field("ltop", &BracketBox::ltop)
        .field("lextend", &BracketBox::lextend)
        .field("lbottom", &BracketBox::lbottom)
        .field("rtop", &BracketBox::rtop)
        .field("rextend", &BracketBox::rextend)
        .field("rbottom", &BracketBox::rbottom)
        .field("h-offset", &BracketBox::h_offset)
        .field("use-single?", &BracketBox::use_single)
        .init<init>()
        .override<draw>("draw")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .method<&BracketBox::draw_bracket, draw_bracket>("draw-bracket");
}

}  // namespace vorn
