#include "boxes/core/source_buffer.h"

#include "boxes/core/graphic.h"
#include "kernel/buffer.h"
#include "kernel/examiner.h"
#include "kernel/format.h"
#include "kernel/printer.h"

namespace vorn {

static void init_infix(ParsedInfix* self, Symbol* marker, Any before, Any after) {
    self->sep = marker == infix_colon() ? ':' : marker == infix_equal() ? '=' : '.';
    self->before = before;
    self->after = after;
}

static void write_infix(ParsedInfix* self, OutputPort* port) {
    write(self->before, port);
    print(self->sep, port);
    write(self->after, port);
}

static void init_text(FormText* self, Text* text) { self->t = text; }

static void write_text(FormText* self, OutputPort* port) { print(self->t, port); }

static void init(SourceBuffer* self, Rest items) {
    self->buf = get_buffer();
    for (Any item : items) self->buf->put(item);
}

static void put(SourceBuffer* self, Any item) { self->buf->put(item); }

static bool is_source_already(Any value) {
    return value.is<FormText*>() || value.is<ParsedInfix*>() || value.is<SourceBuffer*>();
}

static void put_keyword(SourceBuffer* self, Symbol* name, Any value) {
    self->put(make<ParsedInfix>(infix_equal(), name, is_source_already(value) ? value : vorn_source(value)));
}

static void put_property(SourceBuffer* self, Graphic* graphic, Symbol* name) {
    self->put_keyword(name, graphic->get_property_local(name));
}

static void maybe_put_property(SourceBuffer* self, Graphic* graphic, Symbol* name) {
    const Any absent = self;
    if (graphic->get_property_local(name, "default"_key = absent) != absent)
        self->put_property(graphic, name);
}

static void maybe_put_properties(SourceBuffer* self, Graphic* graphic, Rest names) {
    for (Any name : names) self->maybe_put_property(graphic, name.as<Symbol*>());
}

static void write_form(SourceBuffer* self, OutputPort* port) {
    port->WriteCh('{');
    for (int index = 0; index < self->buf->len; ++index) {
        if (index > 0) port->WriteCh(' ');
        write(self->buf->aref(index), port);
    }
    port->WriteCh('}');
}

void declare_source_buffer() {
    Class<"ParsedInfix", ParsedInfix>()
        .field("sep", &ParsedInfix::sep)
        .field("before", &ParsedInfix::before)
        .field("after", &ParsedInfix::after)
        .init<init_infix>()
        .method<&ParsedInfix::write, write_infix>("write");
    Class<"FormText", FormText>()
        .field("t", &FormText::t)
        .init<init_text>()
        .method<&FormText::write, write_text>("write");
    Class<"SourceBuffer", SourceBuffer>()
        .field("buf", &SourceBuffer::buf)
        .init<init>()
        .method<&SourceBuffer::put, put>("put")
        .method<&SourceBuffer::put_keyword, put_keyword>("put-keyword")
        .method<&SourceBuffer::put_property, put_property>("put-property")
        .method<&SourceBuffer::maybe_put_property, maybe_put_property>("maybe-put-property")
        .method<&SourceBuffer::maybe_put_properties, maybe_put_properties>("maybe-put-properties")
        .method<&SourceBuffer::write, write_form>("write");
}

}  // namespace vorn
