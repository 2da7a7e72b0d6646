// The handlers of the tags.
#pragma once

#include "boxes/html/page.h"

namespace vorn {

// Registers a handler, and gives it to the tags that are named; init_html_tags enters those in the table.
enum class Flow { in_line, block };
void add_tag_handler(Closure* handler, std::initializer_list<Symbol*> tags, Flow flow);

template <TagHandler* handler>
void define_tag_handler(const char* name, std::initializer_list<Symbol*> tags, Flow flow = Flow::in_line) {
    Closure* closure =
        define_procedure(name, type_spec<Proc<TagHandler>*>, FunctionBody<handler>::code(), BA_PACKAGE);
    add_tag_handler(closure, tags, flow);
}

// A paragraph of the element's content, with those properties.
RasterBox* read_paragraph(InputPort* port, HtmlState* state, Symbol* tag, Vector* properties = nullptr);

}  // namespace vorn
