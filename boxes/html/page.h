// From an HTML page to a document.
//
// Every tag that the reader knows has a handler, which reads the tag's attributes and its content and answers
// a graphic or null. An end tag ends the element that it names, and every element that is open inside that
// one (a heading takes any heading's); the end tag of an element that is not open changes nothing. A table
// bounds what its cells can end: nothing outside it. The start of a cell, a row or a list's item ends what is
// open in the one before it. So, as in HTML, does the start of a link or a nobr, where one is open with only
// styled words between, and a heading's where the innermost open element is a heading: such a start tag ends
// that element, and what held the element reads it next. So tags left open, as old pages leave them, give a
// row of elements and not a tower of them.
#pragma once

#include "boxes/html/tokenizer.h"
#include "kernel/access.h"
#include "kernel/port.h"

namespace vorn {

struct Browser;
struct Document;
struct RasterBox;
struct SymbolTable;

// Whether the text being read is preformatted, as in a pre element, where it comes in lines. A page that the
// browser reads keeps it in its own state, so that pages read at once, on one thread or on several, keep
// theirs apart. The package variable `pre?` decides for a program that reads with a state of its own, and
// while a handler of the program's own runs in a page: it is handed the page's, and what it leaves there is
// the page's from then on.
enum class Preformatted : int { as_variable_says, no, yes };

struct HtmlState : Object {
    int top_level_header;  // 1 or 2, once a heading has shown whether h1 or h2 makes the page's sections
    List* table_number_stack;
    List* table_element_number_stack;
    List* open_elements;  // the names of the elements being read, innermost first
    // A tag that ends or divides an element further out, on its way there: every element that it passes ends.
    Symbol* ending;    // an end tag, read whole
    Symbol* dividing;  // the start of a cell, a row or an item, whose attributes are still to be read
    // A start tag that ended an open element, whose attributes are still to be read: the next tag of what
    // held that element.
    Symbol* next_start;
    // The start tag whose handler runs, until the handler begins to read the content: the name that the
    // element then takes, and whose end tag ends it.
    Symbol* opening;
    int preformatted;  // a Preformatted

    INIT();
};

// Whether a tag is one that the element being read leaves to an element further out, which it then has to
// end. Such a tag is kept in `ending` or `dividing` on its way out.
bool leaves_for_outer(HtmlState* state, Symbol* end_tag);
bool divides_outer(HtmlState* state, Symbol* start_tag);

// Whether a start tag ends an open element, the innermost or one further out; it is kept in `next_start`
// (and in `ending` while it passes elements inside the one that it ends).
bool ends_open_element(HtmlState* state, Symbol* start_tag);

// The start tag that an ended element left to be read next, if any.
inline Symbol* take_next_start(HtmlState* state) { return std::exchange(state->next_start, nullptr); }

// The name of the element whose content a handler begins to read: the one that the page opened it with, where
// the handler reads it under another, as the handler of i also reads cite, or one that a program has put in
// the tag table for a tag of its own. Only the first content that the handler reads takes it.
inline Symbol* take_element_name(HtmlState* state, Symbol* tag) {
    Symbol* opened = std::exchange(state->opening, nullptr);
    return opened ? opened : tag;
}

// Whether a tag that is on its way out ends or divides the element of that name, which takes it then.
bool takes_end_tag(Symbol* element, Symbol* end_tag);
bool is_division_of(Symbol* element, Symbol* start_tag);

using TagHandler = Graphic*(InputPort* port, HtmlState* state);

struct HtmlTag : Object {
    Proc<TagHandler>* proc;  // null for p
    int close_paragraph;     // a block, which starts a paragraph where it stands at the top level

    INIT(Proc<TagHandler>* proc, int close_paragraph);
};

inline Global<SymbolTable*> html_tag_table;
inline Global<int> in_pre;

bool is_preformatted(HtmlState* state);

// Whether the handler is one of the reader's own, rather than one that a program has put in the table.
bool is_reader_handler(Proc<TagHandler>* handler);

// Runs the body with the text read as preformatted, and then restores what was so before: in the state, or
// in `pre?` if that decides.
template <class Body>
auto reading_preformatted(HtmlState* state, const Body& body) {
    if (state->preformatted == static_cast<int>(Preformatted::as_variable_says)) {
        const int outer = in_pre;
        in_pre = true;
        return try_finally(body, [=] { in_pre = outer; });
    }
    const int outer = state->preformatted;
    state->preformatted = static_cast<int>(Preformatted::yes);
    return try_finally(body, [=] { state->preformatted = outer; });
}

PROCEDURE(parse_html, void(InputPort* port, Browser* browser));
PROCEDURE(parse_body, void(InputPort* port, HtmlState* state, Symbol* first_tag, Document* document));
PROCEDURE(parse_tag_body, void(InputPort* port, HtmlState* state, RasterBox* content, Symbol* tag));
PROCEDURE(parse_pre_text, void(RasterBox* content, Text* text));
PROCEDURE(init_html_tags, void());

// Reads an element whose name has been read. Answers its graphic, the paragraph separator, or void.
Any parse_element(InputPort* port, HtmlState* state, Symbol* tag);

// Whether the tag's element is a block, which begins a paragraph after what comes before it, at the top level
// and inside another element alike.
bool begins_paragraph(Symbol* tag);

// Reads up to and including the element's end tag, or what else ends it, and hands over each text and each
// element on the way.
void read_content(InputPort* port, HtmlState* state, Symbol* tag, const auto& take) {
    Symbol* element = take_element_name(state, tag);
    state->open_elements = cons(element, state->open_elements);
    bool is_empty = true;
    const auto take_piece = [&](Any piece) {
        is_empty = false;
        take(piece);
    };
    while (true) {
        Symbol* started = take_next_start(state);
        if (!started) {
            read_running_text(port, take_piece);
            if (port->PeekCh() == end_of_input) break;
            if (Symbol* ended = read_end_tag_if_next(port)) {
                if (takes_end_tag(element, ended) || leaves_for_outer(state, ended)) break;
                continue;
            }
            started = read_tag(port);
        }
        if (divides_outer(state, started) || ends_open_element(state, started)) break;
        if (!is_empty && begins_paragraph(started)) take(Any(para_sep_token));
        if (const Any piece = parse_element(port, state, started); !piece.is_void()) take_piece(piece);
        if (state->ending && takes_end_tag(element, state->ending)) {
            state->ending = nullptr;
            break;
        }
        if (state->ending || state->dividing) break;
    }
    state->open_elements = state->open_elements->rest;
}

}  // namespace vorn
