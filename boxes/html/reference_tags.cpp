// The tags that name something outside the page.
#include "boxes/browser/browser.h"
#include "boxes/core/image.h"
#include "boxes/documents/document.h"
#include "boxes/documents/hyper_link.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/html/handlers.h"
#include "boxes/text/raster_box.h"
#include "gui/gif_reader.h"
#include "kernel/contexts.h"
#include "kernel/error_reporting.h"
#include "kernel/format.h"
#include "kernel/name_space.h"

namespace vorn {

// The picture, or else a symbol that says what stands in its place.
static Any fetch_picture(Text* source) {
    Any found = "image"_sym;
    if (!source) return found;
    try_quietly(closure([&] {
        File* file = the_browser->cdoc->complete_anchor(the_working_directory(), source);
        InputPort* port = file->read_open();
        try_finally(
            [&] {
                if (Symbol* type = port->ContentType()) found = type;
                if (found != "image/gif"_sym) return;
                if (FPixmap* picture = read_gif_from(port, port->ContentLength(), format_text("~a", file)))
                    found = picture;
            },
            [&] { port->Close(); });
    }));
    return found;
}

static Graphic* parse_image(InputPort* port, HtmlState*) {
    Text* source = nullptr;
    int width = 0;
    int height = 0;
    read_attributes(port, [&](Symbol* name) {
        if (name == "src"_sym) source = read_string_value(port);
        if (name == "width"_sym) width = read_integer_value(port);
        if (name == "height"_sym) height = read_integer_value(port);
        return is_one_of(name, "src"_sym, "width"_sym, "height"_sym);
    });
    const Any picture = fetch_picture(source);
    if (picture.is<FPixmap*>()) return make<Image>(picture);
    auto* label = picture.as<Graphic*>();
    return width > 0 && height > 0 ? frame(label, "width"_key = width, "height"_key = height) : frame(label);
}

static Graphic* parse_anchor(InputPort* port, HtmlState* state) {
    Text* target = nullptr;
    Symbol* place = nullptr;
    read_attributes(port, [&](Symbol* name) {
        if (name == "href"_sym) target = read_string_value(port);
        if (name == "name"_sym) place = read_symbol_value(port);
        return is_one_of(name, "href"_sym, "name"_sym);
    });
    Graphic* anchor = read_paragraph(port, state, "a"_sym);
    if (target) anchor = make<HyperLink>(target, anchor);
    if (place) the_browser->cdoc->set_tag(place, anchor);
    return anchor;
}

static Graphic* parse_nothing(InputPort* port, HtmlState*) {
    ignore_attributes(port);
    return nullptr;
}

void declare_html_reference_tags() {
    define_tag_handler<parse_image>("parse-image", {"img"_sym});
    define_tag_handler<parse_anchor>("parse-anchor", {"a"_sym});
    define_tag_handler<parse_nothing>("parse-link", {"link"_sym});
    define_tag_handler<parse_nothing>("parse-fnord", {"fnord"_sym});
    define_tag_handler<parse_nothing>("parse-base", {"base"_sym});
}

}  // namespace vorn
