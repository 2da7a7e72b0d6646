#include "platform/surface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/font.h"
#include "platform/font_glyphs.h"

namespace platform {
namespace {

// Beyond these, cairo's fixed-point coordinates wrap and its images fail.
constexpr int coordinate_limit = 1 << 21;
constexpr int image_side_limit = 32767;

int tame(int coordinate) { return std::clamp(coordinate, -coordinate_limit, coordinate_limit); }
Point tame(Point point) { return {tame(point.x), tame(point.y)}; }
Rect tame(Rect rect) { return {tame(rect.left), tame(rect.top), tame(rect.right), tame(rect.bottom)}; }
int tame_width(Pen pen) { return std::clamp(pen.width, 1, image_side_limit); }

void set_color(cairo_t* context, Color color) {
    cairo_set_source_rgb(context, (color >> 16 & 0xff) / 255.0, (color >> 8 & 0xff) / 255.0,
                         (color & 0xff) / 255.0);
}

void add_rect(cairo_t* context, Rect rect) {
    if (!rect.empty()) cairo_rectangle(context, rect.left, rect.top, rect.width(), rect.height());
}

void add_ellipse(cairo_t* context, Rect rect) {
    if (rect.empty()) return;
    cairo_save(context);
    cairo_translate(context, rect.left + rect.width() / 2.0, rect.top + rect.height() / 2.0);
    cairo_scale(context, rect.width() / 2.0, rect.height() / 2.0);
    cairo_arc(context, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(context);
}

// Adds the pixels of a one-pixel line, without its last, as far as they can fall inside `visible`.
void add_thin_line(cairo_t* context, Point from, Point to, Rect visible) {
    Point delta = to - from;
    bool steep = std::abs(delta.y) > std::abs(delta.x);
    int steps = std::abs(steep ? delta.y : delta.x);
    if (steps == 0) return;
    auto pixel_at = [&](int step) {
        double part = double(step) / steps;
        Point offset{int(std::lround(delta.x * part)), int(std::lround(delta.y * part))};
        return Rect::at(from + offset, {1, 1});
    };
    if (delta.x == 0 || delta.y == 0) return add_rect(context, pixel_at(0).united(pixel_at(steps - 1)));

    int start = steep ? from.y : from.x;
    int direction = (steep ? delta.y : delta.x) > 0 ? 1 : -1;
    for (int along = steep ? visible.top : visible.left; along < (steep ? visible.bottom : visible.right);
         along++) {
        int step = (along - start) * direction;
        if (step >= 0 && step < steps) add_rect(context, pixel_at(step));
    }
}

}  // namespace

struct Surface::State {
    cairo_surface_t* target;
    cairo_t* context;
    Rect bounds;
    Rect clip;
    bool is_paper;
    Color background = white;
    const Font* font = nullptr;
    const Font* selected_font = nullptr;
    State* mask = nullptr;
    bool crisp_text = false;

    State(cairo_surface_t* target, Rect bounds, bool is_paper, double scale)
        : target(target), context(cairo_create(target)), bounds(bounds), clip(bounds), is_paper(is_paper) {
        cairo_scale(context, scale, scale);
        cairo_translate(context, -bounds.left, -bounds.top);
        cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    }

    ~State() {
        cairo_destroy(context);
        cairo_surface_destroy(target);
    }

    bool shows(Rect area) const { return !area.intersected(clip).empty(); }

    void set_clip(Rect area) {
        clip = area.intersected(bounds);
        cairo_reset_clip(context);
        add_rect(context, clip);
        cairo_clip(context);
    }

    // Runs `figure` here in `color`, and on the mask in black.
    template <typename Figure>
    void draw(Color color, Figure figure) {
        set_color(context, color);
        figure(*this);
        if (!mask) return;
        set_color(mask->context, black);
        figure(*mask);
    }

    template <typename AddPath>
    void fill(Color color, AddPath add_path) {
        draw(color, [&](State& on) {
            add_path(on.context);
            cairo_fill(on.context);
        });
    }

    // The outline is centred on the outermost pixels of the shape.
    void draw_outlined(void (*add_shape)(cairo_t*, Rect), Rect rect, Color inside, Pen pen) {
        rect = tame(rect).normalized();
        int width = tame_width(pen);
        Rect outer = rect.inset(-(width / 2));
        if (rect.empty() || !shows(outer)) return;
        fill(pen.color, [&](cairo_t* on) { add_shape(on, outer); });
        if (inside != pen.color) fill(inside, [&](cairo_t* on) { add_shape(on, outer.inset(width)); });
    }

    void show_glyphs(const Font* wanted, const std::vector<cairo_glyph_t>& glyphs) {
        using Rendering = Font::Glyphs::Rendering;
        if (selected_font != wanted)
            wanted->glyphs().select(context, is_paper     ? Rendering::paper
                                             : crisp_text ? Rendering::crisp
                                                          : Rendering::smooth);
        selected_font = wanted;
        cairo_show_glyphs(context, glyphs.data(), glyphs.size());
    }
};

Surface::Surface(Rect bounds, Color background) {
    bounds = tame(bounds);
    Size size{std::clamp(bounds.width(), 0, image_side_limit),
              std::clamp(bounds.height(), 0, image_side_limit)};
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) size = {};
    state_ = std::make_unique<State>(image, Rect::at(bounds.origin(), size), false, 1);
    state_->background = background;
    fill_rect(state_->bounds, background);
}

Surface::Surface(cairo_surface_t* pages, Rect bounds, double points_per_unit)
    : state_(std::make_unique<State>(pages, bounds, true, points_per_unit)) {}

Surface::~Surface() = default;

Rect Surface::bounds() const { return state_->bounds; }

void Surface::mirror_into(Surface* mask) {
    state_->mask = mask ? mask->state_.get() : nullptr;
    state_->crisp_text = mask != nullptr;
    state_->selected_font = nullptr;
    if (mask) mask->state_->crisp_text = true;
}

void Surface::set_clip(Rect clip) {
    clip = tame(clip).normalized();
    if (state_->is_paper) clip = Rect::at(clip.origin() + state_->bounds.origin(), clip.size());
    state_->set_clip(clip);
    if (state_->mask) state_->mask->set_clip(clip);
}

void Surface::set_font(const Font* font) { state_->font = font; }

void Surface::fill_rect(Rect rect, Color color) { draw_rect(rect, color, {color}); }

void Surface::draw_rect(Rect rect, Color fill, Pen outline) {
    state_->draw_outlined(add_rect, rect, fill, outline);
}

void Surface::draw_ellipse(Rect rect, Color fill, Pen outline) {
    state_->draw_outlined(add_ellipse, rect, fill, outline);
}

void Surface::fill_triangle(Point a, Point b, Point c, Color color) {
    state_->fill(color, [&](cairo_t* context) {
        for (Point corner : {tame(a), tame(b), tame(c)})
            cairo_line_to(context, corner.x + 0.5, corner.y + 0.5);
    });
    draw_line(a, b, {color});
    draw_line(b, c, {color});
    draw_line(c, a, {color});
}

void Surface::draw_line(Point from, Point to, Pen pen) {
    from = tame(from);
    to = tame(to);
    int width = tame_width(pen);
    if (width == 1 && !state_->is_paper)
        return state_->fill(pen.color,
                            [&](cairo_t* context) { add_thin_line(context, from, to, state_->clip); });

    double centre = width % 2 ? 0.5 : 0;
    state_->draw(pen.color, [&](State& on) {
        cairo_set_line_width(on.context, width);
        cairo_move_to(on.context, from.x + centre, from.y + centre);
        cairo_line_to(on.context, to.x + centre, to.y + centre);
        cairo_stroke(on.context);
    });
}

void Surface::invert_rect(Rect rect) {
    cairo_t* context = state_->context;
    cairo_set_operator(context, CAIRO_OPERATOR_DIFFERENCE);
    set_color(context, white);
    add_rect(context, rect.normalized().intersected(state_->clip));
    cairo_fill(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
}

void Surface::draw_text(Point baseline_start, std::string_view text, Color color) {
    const Font* font = state_->font ? state_->font : Font::standard();
    if (!font) return;
    // No glyph reaches further than this from its origin, so only origins inside `near` can leave a mark.
    Rect near = state_->clip.inset(-2 * font->glyphs().height);
    Point pen = tame(baseline_start);
    if (pen.y < near.top || pen.y >= near.bottom) return;

    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.size());
    for (unsigned char character : text) {
        if (pen.x >= near.right) break;
        unsigned index = font->glyphs().indices[character];
        if (index && pen.x >= near.left) glyphs.push_back({index, double(pen.x), double(pen.y)});
        pen.x += font->width(character);
    }
    if (!glyphs.empty()) state_->draw(color, [&](State& on) { on.show_glyphs(font, glyphs); });
}

void Surface::draw_bitmap(Point origin, const Bitmap& bitmap, int scale) {
    if (scale < 1 || scale > image_side_limit || !bitmap.pixels) return;
    origin = tame(origin);
    Rect clip = state_->clip;
    Rect needed = Rect{(clip.left - origin.x) / scale, (clip.top - origin.y) / scale,
                       (clip.right - origin.x) / scale + 1, (clip.bottom - origin.y) / scale + 1}
                      .intersected(Rect::at({}, bitmap.size));
    if (needed.empty()) return;

    std::vector<std::uint32_t> words;
    words.reserve(needed.width() * needed.height());
    for (int y = needed.top; y < needed.bottom; y++)
        for (int i = y * bitmap.size.width + needed.left, end = i + needed.width(); i < end; i++)
            words.push_back(bitmap.mask && bitmap.mask[i] ? 0 : bitmap.pixels[i] | 0xff000000);

    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(words.data()), CAIRO_FORMAT_ARGB32, needed.width(), needed.height(),
        needed.width() * sizeof words[0]);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    state_->draw(black, [&](State& on) {
        cairo_save(on.context);
        cairo_translate(on.context, origin.x + needed.left * scale, origin.y + needed.top * scale);
        cairo_scale(on.context, scale, scale);
        if (&on == state_.get()) {
            cairo_set_source(on.context, pattern);
            cairo_paint(on.context);
        } else {
            cairo_mask(on.context, pattern);
        }
        cairo_restore(on.context);
    });
    cairo_pattern_destroy(pattern);
    cairo_surface_finish(image);  // paper takes its own copy now, while the words are still there
    cairo_surface_destroy(image);
}

void Surface::read_pixels(Rect source, Size size, Color* out) const {
    const std::uint32_t* image = words();
    Rect bounds = state_->bounds;
    auto sample = [](int index, int from, int to) {
        return int((2 * std::int64_t(index) + 1) * from / (2 * std::int64_t(to)));
    };
    for (int row = 0; row < size.height; row++) {
        int y = source.top + sample(row, source.height(), size.height);
        for (int column = 0; column < size.width; column++) {
            int x = source.left + sample(column, source.width(), size.width);
            bool inside = image && bounds.contains({x, y});
            *out++ = inside ? image[(y - bounds.top) * bounds.width() + x - bounds.left] & white
                            : state_->background;
        }
    }
}

Color Surface::pixel(Point point) const {
    Color color;
    read_pixels(Rect::at(point, {1, 1}), {1, 1}, &color);
    return color;
}

const std::uint32_t* Surface::words() const {
    if (state_->is_paper || state_->bounds.empty()) return nullptr;
    cairo_surface_flush(state_->target);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(state_->target));
}

}  // namespace platform
