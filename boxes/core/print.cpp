#include "boxes/core/print.h"

#include "boxes/core/printer_graphic_context.h"
#include "boxes/core/table.h"
#include "boxes/core/view.h"
#include "host/primitives.h"

namespace vorn {

constexpr float printer_units_per_pixel = 6;

// The printable part of an upright sheet, in pixels.
constexpr int page_width = 650;
constexpr int page_height = 900;

void invalidate_object_body(Graphic* graphic) {
    graphic->layout_valid = false;
    for (Graphic* child : graphic->each_child()) invalidate_object(child);
}

// A table cannot take the graphic back by appending it, so a stand-in keeps the cell. Answers that, if any.
static Graphic* take_from_parent(Graphic* graphic) {
    Graphic* parent = graphic->parent;
    if (is_a<Table>(parent)) return parent->replace_object(graphic, make<Nothing>());
    parent->remove_object(graphic);
    return nullptr;
}

// While the body runs, the graphic is in the corner of the paper and its own window does not paint.
static void with_graphic_lent(Graphic* graphic, View* paper, const auto& body) {
    View* window = required_view(graphic);
    Graphic* parent = graphic->parent;
    const int x = graphic->x;
    const int y = graphic->y;
    paper->set_property("link-color"_key = graphic->get_property("link-color"_sym));
    window->without_repainting([&] {
        Graphic* stand_in = take_from_parent(graphic);
        try_finally(
            [&] {
                paper->append_object(graphic)->set_position("x"_key = 0, "y"_key = 0);
                body();
            },
            [&] {
                paper->remove_object(graphic);
                invalidate_object(graphic);
                graphic->set_position("x"_key = x, "y"_key = y);
                if (stand_in)
                    parent->replace_object(stand_in, graphic);
                else
                    parent->append_object(graphic);
                window->invalidate();
            });
    });
}

// Fonts have the size of the device that they were made for, so the screen's are put aside.
static void with_fonts_of(GraphicContext* gc, const auto& body) {
    Context* context = the_current_context();
    FFont* screen_fonts = std::exchange(context->loaded_fonts, nullptr);
    GraphicContext* screen = set_current_graphic_context(gc);
    try_finally(body, [&] {
        FFreeFonts(std::exchange(context->loaded_fonts, screen_fonts));
        set_current_graphic_context(screen);
    });
}

static void print_pages(Graphic* graphic, View* paper, GraphicContext* gc, Word job) {
    invalidate_object(paper);
    paper->do_layout();
    FRect* page = make_rectangle(0, 0, paper->graphic_get_width(), paper->graphic_get_height());
    int top = 0;
    do {
        HStartPage(job);
        paper->set_origin("y-origin"_key = top);
        graphic->repaint(page, gc);
        HEndPage(job);
        top += page->height();
    } while (top < graphic->graphic_get_height());
    page->free();
}

static void run_job(Graphic* graphic, View* paper, Word job) {
    GraphicContext* gc = make<PrinterGraphicContext>(paper->root.get(), printer_units_per_pixel);
    with_graphic_lent(graphic, paper,
                      [=] { with_fonts_of(gc, [=] { print_pages(graphic, paper, gc, job); }); });
    HEndPrint(job);
}

// The graphic stays in its window for as long as the user is being asked.
void print_graphic_body(Graphic* graphic, Key<int, "landscape?"> proposed_landscape) {
    if (required_view(graphic) == graphic) error("Can't print a View, only what is in it");
    View* paper = make<View>(make<Frame>(), nullptr, "decorate?"_key = false, "gc"_key = nullptr);
    Word job = 0;
    try_finally(
        [&] {
            bool landscape = proposed_landscape.value();
            job = start_print_job(paper->root, landscape);
            release_pointer_grab();  // the dialog has had the release of any press that asked for it
            if (!job) return;
            paper->set_property("width"_key = landscape ? page_height : page_width,
                                "ascent"_key = landscape ? page_width : page_height);
            run_job(graphic, paper, job);
        },
        [&] {
            abandon_print_job(job);
            paper->discard();
        });
}

void declare_print() {
    define(invalidate_object, "invalidate-object");
    define(print_graphic, "print-graphic");
}

}  // namespace vorn
