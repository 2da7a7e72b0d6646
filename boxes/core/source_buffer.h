// What a `vorn-source` method builds its answer from. Nothing becomes text until `write` is given it.
//
//     auto* source = make<SourceBuffer>("FileBox"_sym);
//     source->put_keyword("width"_sym, 200);
//     source->maybe_put_properties(self, "border-style"_sym);      // {FileBox width=200 border-style='black}
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Buffer;
struct Graphic;
struct OutputPort;

// a=b, a:b or a.b
struct ParsedInfix : Object {
    char sep;
    Any before;
    Any after;

    INIT(Symbol* infix_marker, Any before, Any after);
    METHOD(write, void(OutputPort* port));
};

// Text that is already source, and is written as it stands.
struct FormText : Object {
    Text* t;

    INIT(Text* t);
    METHOD(write, void(OutputPort* port));
};

// One form in braces.
struct SourceBuffer : Object {
    Buffer* buf;

    INIT(Rest items);
    METHOD(put, void(Any item));
    METHOD(put_keyword, void(Symbol* name, Any value));  // takes the value itself, not its source
    METHOD(put_property, void(Graphic* graphic, Symbol* name));
    METHOD(maybe_put_property, void(Graphic* graphic, Symbol* name));  // if the graphic holds it itself
    METHOD(maybe_put_properties, void(Graphic* graphic, Rest names));
    METHOD(write, void(OutputPort* port));
};

}  // namespace vorn
