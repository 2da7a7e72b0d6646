#include "boxes/html/page.h"

#include <string>

#include "boxes/browser/browser.h"
#include "boxes/documents/document.h"
#include "boxes/documents/document_types.h"
#include "boxes/documents/html_document.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/raster_text.h"
#include "boxes/text/verbatim.h"
#include "elaborate/reader/file_forms.h"
#include "kernel/access.h"
#include "kernel/contexts.h"
#include "kernel/network_port.h"
#include "kernel/symbols.h"

namespace vorn {

// Reading and laying out both recurse once for each level. Past this depth, which old pages reach with tags
// that they never close, an element's tags are passed over and its content joins the enclosing one.
constexpr int deepest_nesting = 250;

static HtmlTag* find_tag(Symbol* name) { return html_tag_table->get(name).try_as<HtmlTag*>(); }

bool begins_paragraph(Symbol* tag) {
    HtmlTag* entry = find_tag(tag);
    return entry && entry->proc && entry->close_paragraph;
}

// A handler of the program's own may read `pre?`, and set it for the content that it reads: while it runs,
// the variable decides how text is read, starting from the page's pre-ness, and the page keeps what the
// handler leaves there.
static Graphic* call_handler(Proc<TagHandler>* handler, InputPort* port, HtmlState* state) {
    const auto page_has_said = static_cast<Preformatted>(state->preformatted);
    if (page_has_said == Preformatted::as_variable_says || is_reader_handler(handler))
        return (*handler)(port, state);
    in_pre = page_has_said == Preformatted::yes;
    state->preformatted = static_cast<int>(Preformatted::as_variable_says);
    return try_finally(
        [=] { return (*handler)(port, state); },
        [=] { state->preformatted = static_cast<int>(in_pre ? Preformatted::yes : Preformatted::no); });
}

Any parse_element(InputPort* port, HtmlState* state, Symbol* tag) {
    static thread_local int nesting = 0;
    HtmlTag* entry = find_tag(tag);
    if (!entry) return parse_unknown_tag(port, tag);
    if (!entry->proc) {
        ignore_attributes(port);
        return para_sep_token;
    }
    if (nesting == deepest_nesting) {
        ignore_attributes(port);
        return Any();
    }
    return with_value(nesting, nesting + 1, [=] {
        return with_value(state->opening, tag, [=] { return call_handler(entry->proc, port, state); });
    });
}

// A table's cells and rows, and a list's items, belong to the nearest table or list; nothing inside a table
// ends what is outside it.
static bool is_list(Symbol* element) { return is_one_of(element, "ul"_sym, "ol"_sym, "dl"_sym, "menu"_sym); }

bool is_division_of(Symbol* element, Symbol* start_tag) {
    if (element == "table"_sym) return is_one_of(start_tag, "tr"_sym, "td"_sym, "th"_sym);
    return is_list(element) && is_one_of(start_tag, "li"_sym, "dt"_sym, "dd"_sym);
}

// Any heading's end tag ends a heading, as in "<h2>Title</h3>".
static bool is_heading(Symbol* element) {
    return is_one_of(element, "h1"_sym, "h2"_sym, "h3"_sym, "h4"_sym, "h5"_sym, "h6"_sym);
}

bool takes_end_tag(Symbol* element, Symbol* end_tag) {
    if (element == end_tag) return true;
    if (is_heading(element)) return is_heading(end_tag);
    if (element == "table"_sym)
        return is_one_of(end_tag, "tr"_sym, "td"_sym, "th"_sym, "thead"_sym, "tbody"_sym, "tfoot"_sym);
    return is_list(element) && is_one_of(end_tag, "li"_sym, "dt"_sym, "dd"_sym);
}

static bool is_taken_further_out(HtmlState* state, const auto& takes) {
    for (List* open = state->open_elements; open; open = open->rest) {
        Symbol* element = open->first.as<Symbol*>();
        if (open != state->open_elements && takes(element)) return true;
        if (element == "table"_sym) return false;
    }
    return false;
}

bool leaves_for_outer(HtmlState* state, Symbol* end_tag) {
    if (!is_taken_further_out(state, [=](Symbol* element) { return takes_end_tag(element, end_tag); }))
        return false;
    state->ending = end_tag;
    return true;
}

// Only these start tags divide an element, so no other looks at what is open: with tags left open, that may
// be a long way.
static bool is_division(Symbol* start_tag) {
    return is_one_of(start_tag, "tr"_sym, "td"_sym, "th"_sym, "li"_sym, "dt"_sym, "dd"_sym);
}

bool divides_outer(HtmlState* state, Symbol* start_tag) {
    if (!is_division(start_tag)) return false;
    if (!is_taken_further_out(state, [=](Symbol* element) { return is_division_of(element, start_tag); }))
        return false;
    state->dividing = start_tag;
    return true;
}

// The elements that HTML ends at a start tag of their own kind, wherever it comes inside them.
static bool is_ended_by_its_start(Symbol* element) { return is_one_of(element, "a"_sym, "nobr"_sym); }

// The elements that style a run of words and hold no block. HTML ends a link or a nobr left open at the next
// one however many of these lie between; a block between keeps the open one, as HTML keeps the block, and the
// new one goes inside.
static bool is_phrase(Symbol* element) {
    return is_one_of(element, "a"_sym, "b"_sym, "big"_sym, "cite"_sym, "code"_sym, "em"_sym, "font"_sym,
                     "i"_sym, "nobr"_sym, "small"_sym, "strong"_sym, "sub"_sym, "sup"_sym, "tt"_sym, "u"_sym);
}

// For a start tag that the innermost element is not.
static bool ends_phrase_further_out(HtmlState* state, Symbol* start_tag) {
    for (List* open = state->open_elements; open; open = open->rest) {
        Symbol* element = open->first.as<Symbol*>();
        if (element == start_tag) {
            state->ending = start_tag;
            return true;
        }
        if (!is_phrase(element)) return false;
    }
    return false;
}

bool ends_open_element(HtmlState* state, Symbol* start_tag) {
    Symbol* innermost = state->open_elements ? state->open_elements->first.as<Symbol*>() : nullptr;
    const bool ends_innermost = innermost && ((is_heading(innermost) && is_heading(start_tag)) ||
                                              (innermost == start_tag && is_ended_by_its_start(start_tag)));
    if (!ends_innermost && !(is_ended_by_its_start(start_tag) && ends_phrase_further_out(state, start_tag)))
        return false;
    state->next_start = start_tag;
    return true;
}

// Each line of a preformatted text as a Verbatim, each line feed as a line break.
static void for_each_preformatted_piece(Text* text, const auto& take) {
    std::string_view rest = text->view();
    for (std::size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
        take(make<Verbatim>(make_text(rest.substr(0, end))));
        take(br());
    }
    if (!rest.empty()) take(make<Verbatim>(make_text(rest)));
}

void parse_pre_text_body(RasterBox* content, Text* text) {
    for_each_preformatted_piece(text, [=](Graphic* piece) { content->append_object(piece); });
}

namespace {

// The pieces of a preformatted line, which never wraps: a line of one piece is that piece, and one that also
// holds an element becomes one box of its pieces that does not break. The lines are made as they are read,
// for a long block of code holds hundreds of thousands of pieces.
struct PreformattedLine {
    RasterBox* content;
    Graphic* first = nullptr;
    RasterBox* whole = nullptr;

    void add(Graphic* piece) {
        if (is_a<ParaSep>(piece)) return end(piece);
        if (whole) {
            whole->append_object(piece);
        } else if (!first) {
            first = piece;
        } else {
            whole = make<RasterBox>();
            whole->set_property("nobreak"_key = true);
            whole->append_object(first);
            whole->append_object(piece);
        }
    }

    void end(Graphic* line_break = nullptr) {
        if (Graphic* line = whole ? whole : first) content->append_object(line);
        if (line_break) content->append_object(line_break);
        first = whole = nullptr;
    }
};

}  // namespace

static void read_preformatted(InputPort* port, HtmlState* state, RasterBox* content, Symbol* tag) {
    PreformattedLine line{content};
    read_content(port, state, tag, [&](Any piece) {
        if (piece.is<Text*>())
            for_each_preformatted_piece(piece.as<Text*>(), [&](Graphic* part) { line.add(part); });
        else
            line.add(piece.as<Graphic*>());
    });
    line.end();
}

bool is_preformatted(HtmlState* state) {
    switch (static_cast<Preformatted>(state->preformatted)) {
        case Preformatted::as_variable_says: return in_pre;
        case Preformatted::no: return false;
        case Preformatted::yes: return true;
    }
    return in_pre;
}

// The text of a preformatted block, and of any element inside it, comes in lines.
void parse_tag_body_body(InputPort* port, HtmlState* state, RasterBox* content, Symbol* tag) {
    if (is_preformatted(state)) return read_preformatted(port, state, content, tag);
    read_content(port, state, tag, [=](Any piece) {
        if (piece.is<Text*>())
            content->append_object(make<RasterText>(piece.as<Text*>()));
        else
            content->append_object(piece.as<Graphic*>());
    });
}

// With the elements that a start tag ending one began after it.
static void add_top_level_element(InputPort* port, HtmlState* state, Symbol* tag, Document* document) {
    for (; tag; tag = take_next_start(state)) {
        if (tag == "body"_sym) {
            ignore_attributes(port);
            continue;
        }
        if (begins_paragraph(tag)) document->add_elaborated_form(para_sep_token);
        if (const Any element = parse_element(port, state, tag); !element.is_void())
            document->add_elaborated_form(element);
        state->ending = nullptr;
        state->dividing = nullptr;
    }
}

// The windows get a turn after 20 pieces, 200, 2000 and so on: soon enough to show the top of a long page,
// and too seldom to slow it down.
void parse_body_body(InputPort* port, HtmlState* state, Symbol* first_tag, Document* document) {
    Browser* browser = the_browser;
    if (first_tag) add_top_level_element(port, state, first_tag, document);
    for (int pieces = 1, next_yield = 20;; ++pieces) {
        if (pieces == next_yield) {
            if (browser && !yield_during_load(browser)) return;
            next_yield *= 10;
        }
        read_running_text(port, [=](Text* text) { document->add_elaborated_form(make<RasterText>(text)); });
        if (port->PeekCh() == end_of_input) return;
        if (!read_end_tag_if_next(port)) add_top_level_element(port, state, read_tag(port), document);
    }
}

// A colour written without "=" is none, and leaves the document's own.
static void read_body_attributes(InputPort* port) {
    read_attributes(port, [=](Symbol* name) {
        if (!is_one_of(name, "bgcolor"_sym, "text"_sym, "link"_sym)) return false;
        FColor* color = read_color_value(port);
        if (!color) return true;
        if (name == "bgcolor"_sym) set_document_properties("background"_key = color);
        if (name == "text"_sym) set_document_properties("color"_key = color);
        if (name == "link"_sym) set_document_properties("link-color"_key = color);
        return true;
    });
}

// A charset given as such, or in a Content-Type.
static void read_meta(InputPort* port) {
    read_attributes(port, [=](Symbol* name) {
        if (!is_one_of(name, "charset"_sym, "content"_sym)) return false;
        Text* value = read_string_value(port);
        if (!value) return true;
        std::string_view charset = value->view();
        if (name == "content"_sym) {
            constexpr std::string_view parameter = "charset=";
            const std::size_t found = lower_cased(charset).find(parameter);
            if (found == std::string::npos) return true;
            charset = charset.substr(found + parameter.size());
            charset = charset.substr(0, charset.find_first_of("; \"'"));
        }
        declare_page_charset(port, charset);
        return true;
    });
}

// Answers whether the tag belongs in a head, and reads it whole if it does. Any other tag begins the body,
// and ends a head that has no end tag.
static bool read_head_element(InputPort* port, Symbol* tag) {
    if (tag == "meta"_sym) {
        read_meta(port);
    } else if (is_one_of(tag, "title"_sym, "style"_sym, "script"_sym)) {
        ignore_attributes(port);
        skip_raw_text(port, tag);
    } else if (is_one_of(tag, "html"_sym, "?xml"_sym, "head"_sym, "link"_sym, "base"_sym, "noscript"_sym)) {
        ignore_attributes(port);
    } else {
        return false;
    }
    return true;
}

// Answers the first tag that belongs to the page proper. Text before it shows, and end tags change nothing.
static Symbol* read_prologue(InputPort* port, Document* document) {
    while (true) {
        read_running_text(port, [=](Text* text) {
            if (!all_whitespace(text)) document->add_elaborated_form(make<RasterText>(text));
        });
        if (read_end_tag_if_next(port)) continue;
        Symbol* tag = read_tag(port);
        if (tag == "body"_sym)
            read_body_attributes(port);
        else if (!read_head_element(port, tag))
            return tag;
    }
}

// A page from a server comes through forms over the reply.
static Symbol* charset_of_reply(InputPort* port) {
    while (auto* form = try_cast<HttpForm>(port)) port = form->in;
    auto* reply = try_cast<NetworkPort>(port);
    return reply ? reply->charset : nullptr;
}

void parse_html_body(InputPort* port, Browser* browser) {
    set_working_directory(browser->context->wdir);
    browser->set_document(make<HtmlDocument>());
    auto* page = make<PageReader>(port);
    if (Symbol* charset = charset_of_reply(port)) declare_page_charset(page, charset->view());
    Symbol* first_tag = read_prologue(page, browser->cdoc);
    auto* state = make<HtmlState>();
    state->preformatted = static_cast<int>(Preformatted::no);
    parse_body(page, state, first_tag, browser->cdoc);
}

static void init_state(HtmlState* self) {
    self->top_level_header = 0;
    self->open_elements = nullptr;
    self->ending = nullptr;
    self->dividing = nullptr;
    self->next_start = nullptr;
    self->opening = nullptr;
    self->preformatted = static_cast<int>(Preformatted::as_variable_says);
}

static void init_tag(HtmlTag* self, Proc<TagHandler>* proc, int close_paragraph) {
    self->proc = proc;
    self->close_paragraph = close_paragraph;
}

void declare_html_page() {
    Class<"HtmlState", HtmlState>()
        .field("top-level-header", &HtmlState::top_level_header)
        .field("table-number-stack", &HtmlState::table_number_stack)
        .field("table-element-number-stack", &HtmlState::table_element_number_stack)
        .field("open-elements", &HtmlState::open_elements)
        .field("ending", &HtmlState::ending)
        .field("dividing", &HtmlState::dividing)
        .field("next-start", &HtmlState::next_start)
        .field("opening", &HtmlState::opening)
        .field("preformatted", &HtmlState::preformatted)
        .init<init_state>();
    Class<"html-tag", HtmlTag>()
        .field("proc", &HtmlTag::proc)
        .field("close-paragraph?", &HtmlTag::close_paragraph)
        .init<init_tag>();
    define_constant("HTMLTagParser", type_of<Proc<TagHandler>*>());
    define_constant(html_tag_table, "html-tag-table", make<SymbolTable>());
    define_variable(in_pre, "pre?");
    define(parse_html, "parse-html");
    define(parse_body, "parse-body");
    define(parse_tag_body, "parse-tag-body");
    define(parse_pre_text, "parse-pre-text");
}

}  // namespace vorn
