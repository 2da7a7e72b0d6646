// From an HTML page to a document.
//
// Every tag that the reader knows has a handler, which reads the tag's attributes and its content and answers
// a graphic or null. Any end tag closes the innermost element, whatever its name.
#pragma once

#include "boxes/html/tokenizer.h"
#include "kernel/port.h"

namespace vorn {

struct Browser;
struct Document;
struct RasterBox;
struct SymbolTable;

struct HtmlState : Object {
    int top_level_header;  // 1 or 2, once a heading has shown whether h1 or h2 makes the page's sections
    List* table_number_stack;
    List* table_element_number_stack;

    INIT();
};

using TagHandler = Graphic*(InputPort* port, HtmlState* state);

struct HtmlTag : Object {
    Proc<TagHandler>* proc;  // null for p
    int close_paragraph;     // a block, which starts a paragraph where it stands at the top level

    INIT(Proc<TagHandler>* proc, int close_paragraph);
};

inline Global<SymbolTable*> html_tag_table;
inline Global<int> in_pre;

PROCEDURE(parse_html, void(InputPort* port, Browser* browser));
PROCEDURE(parse_body, void(InputPort* port, HtmlState* state, Symbol* first_tag, Document* document));
PROCEDURE(parse_tag_body, void(InputPort* port, HtmlState* state, RasterBox* content, Symbol* tag));
PROCEDURE(parse_pre_text, void(RasterBox* content, Text* text));
PROCEDURE(init_html_tags, void());

// Reads an element whose name has been read. Answers its graphic, the paragraph separator, or void.
Any parse_element(InputPort* port, HtmlState* state, Symbol* tag);

// Reads up to and including the next end tag, and hands over each text and each element on the way.
void read_content(InputPort* port, HtmlState* state, Symbol* tag, const auto& take) {
    while (true) {
        read_running_text(port, take);
        if (port->PeekCh() == end_of_input) return;
        if (port->PeekCh() == '/') break;
        if (const Any element = parse_element(port, state, read_tag(port)); !element.is_void()) take(element);
    }
    port->ReadCh();
    read_close_tag(port, tag);
}

}  // namespace vorn
