// Styles, breaks, quotations and headings.
#include <algorithm>
#include <utility>

#include "boxes/core/defaults.h"
#include "boxes/documents/document.h"
#include "boxes/documents/text_forms.h"
#include "boxes/html/handlers.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/verbatim.h"
#include "kernel/buffer.h"

namespace vorn {

RasterBox* read_paragraph(InputPort* port, HtmlState* state, Symbol* tag, Vector* properties) {
    auto* content = make<RasterBox>();
    if (properties) content->set_property(Rest(properties));
    parse_tag_body(port, state, content, tag);
    return content;
}

static RasterBox* styled(InputPort* port, HtmlState* state, Symbol* tag, const auto&... properties) {
    ignore_attributes(port);
    return read_paragraph(port, state, tag, vector_of(properties...));
}

template <Name tag>
static Graphic* parse_unstyled(InputPort* port, HtmlState* state) {
    return styled(port, state, operator""_sym<tag>());
}

// An element that turns one property on.
template <Name tag, Name property>
static Graphic* parse_flagged(InputPort* port, HtmlState* state) {
    return styled(port, state, operator""_sym<tag>(), Keyword<property>() = true);
}

template <Name tag>
static Graphic* parse_monospaced(InputPort* port, HtmlState* state) {
    return styled(port, state, operator""_sym<tag>(), "font-family"_key = "monospace"_text);
}

PROCEDURE(parse_italic_form, Graphic*(InputPort* port, HtmlState* state, Symbol* tag));

Graphic* parse_italic_form_body(InputPort* port, HtmlState* state, Symbol* tag) {
    return styled(port, state, tag, "font-italic?"_key = true);
}

template <Name tag>
static Graphic* parse_slanted(InputPort* port, HtmlState* state) {
    return parse_italic_form(port, state, operator""_sym<tag>());
}

static Graphic* parse_small(InputPort* port, HtmlState* state) {
    return styled(port, state, "small"_sym, "font-scale"_key = 0.8F);
}

static Graphic* parse_big(InputPort* port, HtmlState* state) {
    return styled(port, state, "big"_sym, "font-scale"_key = 1.2F);
}

static Any read_font_size(InputPort* port) {
    constexpr int normal = 3;
    const auto [given, is_relative] = read_font_value(port);
    const int size = std::clamp(is_relative ? std::clamp(given, -7, 7) + normal : given, 1, 7);
    if (size < normal) return static_cast<float>(default_font_size) * (size == 1 ? 0.6F : 0.8F);
    return default_font_size * std::max(size - normal, 1);
}

static Graphic* parse_font(InputPort* port, HtmlState* state) {
    auto* content = make<RasterBox>();
    read_attributes(port, [=](Symbol* name) {
        if (name == "color"_sym)
            if (FColor* color = read_color_value(port)) content->set_property("color"_key = color);
        if (name == "size"_sym && has_value_next(port))
            content->set_property("font-size"_key = read_font_size(port));
        return is_one_of(name, "color"_sym, "size"_sym);
    });
    parse_tag_body(port, state, content, "font"_sym);
    return content;
}

// A block of the page: its content begins a line and ends one.
template <Name tag>
static Graphic* parse_division(InputPort* port, HtmlState* state) {
    ignore_attributes(port);
    auto* content = make<RasterBox>(br());
    parse_tag_body(port, state, content, operator""_sym<tag>());
    content->append_object(br());
    return content;
}

// What a browser runs or applies, and does not show; and a title, which is no part of the page wherever it
// stands.
template <Name tag>
static Graphic* parse_unshown(InputPort* port, HtmlState*) {
    ignore_attributes(port);
    skip_raw_text(port, operator""_sym<tag>());
    return nullptr;
}

static Graphic* parse_br(InputPort* port, HtmlState*) {
    ignore_attributes(port);
    return br();
}

static Graphic* parse_hr(InputPort* port, HtmlState*) {
    ignore_attributes(port);
    return make<RasterBox>(make<ParaSep>(), hrule(), make<ParaSep>());
}

static bool is_empty_line(Graphic* piece) {
    auto* line = try_cast<Verbatim>(piece);
    return line && (line->text->length == 0 || (line->text->length == 1 && line->text->txt->at(0) == '\r'));
}

// A block ends a line, as it begins one; and as in HTML, the line feed right after the start tag makes no
// line.
static Graphic* parse_pre(InputPort* port, HtmlState* state) {
    auto* block =
        reading_preformatted(state, [=] { return cast<RasterBox>(parse_monospaced<"pre">(port, state)); });
    if (Graphic* first = block->children; is_empty_line(first) && first->next && is_a<ParaSep>(first->next)) {
        block->remove_object(first->next);
        block->remove_object(first);
    }
    if (block->children && !is_a<ParaSep>(block->last_child())) block->append_object(br());
    return block;
}

static Graphic* parse_blockquote(InputPort* port, HtmlState* state) {
    auto* quotation = make<IndentedBox>(styled(port, state, "blockquote"_sym));
    return paragraph_expander(quotation, " "_text, make<ParaSep>()).as<Graphic*>();
}

PROCEDURE(parse_header_body, Vector*(InputPort* port, HtmlState* state, Symbol* tag));
PROCEDURE(html_section, Any(Vector* title));
PROCEDURE(html_subsection, Any(Vector* title));
PROCEDURE(html_subsubsection, Any(Vector* title));

Vector* parse_header_body_body(InputPort* port, HtmlState* state, Symbol* tag) {
    Buffer* items = get_buffer();
    read_content(port, state, tag, [=](Any item) { items->put(item); });
    return items->take();
}

Any html_section_body(Vector* title) { return get_the_document()->next_section(title); }
Any html_subsection_body(Vector* title) { return get_the_document()->next_subsection(title); }
Any html_subsubsection_body(Vector* title) { return get_the_document()->next_subsubsection(title); }

static Vector* read_title(InputPort* port, HtmlState* state, Symbol* tag) {
    ignore_attributes(port);
    return parse_header_body(port, state, tag);
}

static Graphic* scaled(Any heading, float scale) {
    auto* graphic = heading.as<Graphic*>();
    if (graphic) graphic->set_property("font-scale"_key = scale);
    return graphic;
}

static Graphic* parse_h1(InputPort* port, HtmlState* state) {
    state->top_level_header = 1;
    return html_section(read_title(port, state, "h1"_sym)).as<Graphic*>();
}

static Graphic* parse_h2(InputPort* port, HtmlState* state) {
    Vector* title = read_title(port, state, "h2"_sym);
    if (state->top_level_header == 1) return html_subsection(title).as<Graphic*>();
    state->top_level_header = 2;
    return scaled(html_section(title), 1.8F);
}

static Graphic* parse_h3(InputPort* port, HtmlState* state) {
    Vector* title = read_title(port, state, "h3"_sym);
    if (state->top_level_header == 2) return html_subsubsection(title).as<Graphic*>();
    return scaled(state->top_level_header == 1 ? html_subsection(title) : html_section(title), 1.4F);
}

static Graphic* ended(RasterBox* heading) {
    heading->append_object(make<ParaSep>());
    return heading;
}

template <Name tag>
static Graphic* parse_minor_heading(InputPort* port, HtmlState* state) {
    return ended(
        styled(port, state, operator""_sym<tag>(), "font-bold?"_key = true, "font-scale"_key = 1.2F));
}

static Graphic* parse_h6(InputPort* port, HtmlState* state) {
    return ended(styled(port, state, "h6"_sym, "font-bold?"_key = true));
}

void declare_html_text_tags() {
    define_tag_handler<parse_division<"center">>("parse-center", {"center"_sym}, Flow::block);
    define_tag_handler<parse_division<"div">>("parse-div", {"div"_sym});
    define_tag_handler<parse_division<"section">>("parse-section", {"section"_sym});
    define_tag_handler<parse_division<"article">>("parse-article", {"article"_sym});
    define_tag_handler<parse_division<"header">>("parse-header", {"header"_sym});
    define_tag_handler<parse_division<"footer">>("parse-footer", {"footer"_sym});
    define_tag_handler<parse_division<"nav">>("parse-nav", {"nav"_sym});
    define_tag_handler<parse_division<"main">>("parse-main", {"main"_sym});
    define_tag_handler<parse_division<"aside">>("parse-aside", {"aside"_sym});
    define_tag_handler<parse_division<"figure">>("parse-figure", {"figure"_sym});
    define_tag_handler<parse_division<"figcaption">>("parse-figcaption", {"figcaption"_sym});
    define_tag_handler<parse_division<"form">>("parse-form", {"form"_sym}, Flow::block);
    define_tag_handler<parse_unshown<"script">>("parse-script", {"script"_sym});
    define_tag_handler<parse_unshown<"style">>("parse-style", {"style"_sym});
    define_tag_handler<parse_unshown<"title">>("parse-title", {"title"_sym});
    define_tag_handler<parse_unstyled<"sub">>("parse-sub", {"sub"_sym});
    define_tag_handler<parse_unstyled<"sup">>("parse-sup", {"sup"_sym});
    define_tag_handler<parse_flagged<"nobr", "nobreak">>("parse-nobr", {"nobr"_sym});
    define_tag_handler<parse_flagged<"strong", "font-bold?">>("parse-strong", {"strong"_sym});
    define_tag_handler<parse_flagged<"b", "font-bold?">>("parse-bold", {"b"_sym});
    define_tag_handler<parse_flagged<"u", "underline?">>("parse-underline", {"u"_sym});
    define_tag_handler<parse_monospaced<"tt">>("parse-tt", {"tt"_sym});
    define_tag_handler<parse_monospaced<"code">>("parse-code", {"code"_sym});
    define(parse_italic_form, "parse-italic-form");
    define_tag_handler<parse_slanted<"em">>("parse-em", {"em"_sym});
    define_tag_handler<parse_slanted<"i">>("parse-italic", {"i"_sym, "cite"_sym});
    define_tag_handler<parse_slanted<"cite">>("parse-cite", {});
    define_tag_handler<parse_slanted<"address">>("parse-address", {"address"_sym});
    define_tag_handler<parse_small>("parse-small", {"small"_sym});
    define_tag_handler<parse_big>("parse-big", {"big"_sym});
    define_tag_handler<parse_font>("parse-font", {"font"_sym});
    define_tag_handler<parse_br>("parse-br", {"br"_sym});
    define_tag_handler<parse_hr>("parse-hr", {"hr"_sym}, Flow::block);
    define_tag_handler<parse_pre>("parse-pre", {"pre"_sym}, Flow::block);
    define_tag_handler<parse_blockquote>("parse-blockquote", {"blockquote"_sym}, Flow::block);

    define(parse_header_body, "parse-header-body");
    define(html_section, "html-section");
    define(html_subsection, "html-subsection");
    define(html_subsubsection, "html-subsubsection");
    define_tag_handler<parse_h1>("parse-h1", {"h1"_sym}, Flow::block);
    define_tag_handler<parse_h2>("parse-h2", {"h2"_sym}, Flow::block);
    define_tag_handler<parse_h3>("parse-h3", {"h3"_sym}, Flow::block);
    define_tag_handler<parse_minor_heading<"h4">>("parse-h4", {"h4"_sym}, Flow::block);
    define_tag_handler<parse_minor_heading<"h5">>("parse-h5", {"h5"_sym}, Flow::block);
    define_tag_handler<parse_h6>("parse-h6", {});
}

}  // namespace vorn
