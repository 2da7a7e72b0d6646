// Ports: where characters come from and go to.
//
// An input port needs only ReadCh and PeekCh, an output port only WriteCh. The bulk operations are built on
// those, and a port overrides them when it can do better.
#pragma once

#include "runtime/symbol.h"
#include "runtime/type.h"

namespace vorn {

// What ReadCh and PeekCh answer in place of a character, which is 0 to 255.
constexpr int end_of_input = -1;

struct Port : Object {
    METHOD(Close, int());
    METHOD(Seek, int(int offset, Symbol* origin));  // from `start` or `current`; answers the new position
};

struct InputPort : Port {
    METHOD(ReadCh, int());
    METHOD(PeekCh, int());
    METHOD(ReadText, int(Text* into, int count));  // both answer how many characters there were
    METHOD(CopyOut, int(OutputPort* to, int count));
    METHOD(ContentLength, int());
    METHOD(ContentType, Symbol*());
};

struct OutputPort : Port {
    METHOD(WriteCh, void(char character));
    METHOD(WriteText, void(Text* text));
    METHOD(WriteSlice, void(Text* text, int start, int count));
    METHOD(Flush, void());
};

// For characters that are not in a text.
void write_characters(OutputPort* port, std::string_view characters);

// All that is left, whatever length the port announces: as one text, or as texts one after another. Either
// stops with an error as soon as there is more than it holds, or more than `most` characters.
Text* read_to_end(InputPort* port);
Array<Text*>* read_pieces_to_end(InputPort* port, int most);

}  // namespace vorn
