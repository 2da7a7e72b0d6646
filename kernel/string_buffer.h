// A growable character buffer that is both an input port and an output port.
//
// Buffers come from a pool in the current context and are given back to it, so building a text usually
// allocates nothing but the result:
//
//     Text* name = build_text([&](StringBuffer* buffer) { print(value, buffer->output); });
//
// One that an error keeps from going back is simply left to the collector.
#pragma once

#include "kernel/port.h"
#include "runtime/area.h"

namespace vorn {

struct StringBuffer : InputPort {
    int len;
    Text* buf;
    StringBuffer* next;  // in the pool
    int ptr;             // where reading goes on
    Base<OutputPort> output;

    INIT(int size);
    METHOD(buffer_space_remaining, int());
    METHOD(text, Text*());                         // what has not been read yet
    METHOD(take_text, Text*(Key<Area*, "area">));  // `text!`: the same, and the buffer is released
    METHOD(convert_to_symbol, Symbol*());
    METHOD(hash, int());
    METHOD(text_eq, int(Text* text));
    METHOD(checkpoint, int());
    METHOD(rewind, void(int position));

    // All that was written; good until the next write.
    std::string_view view() const { return buf->view(0, len); }

    void append(char character);
    void append(std::string_view characters);
};

constexpr int min_string_buffer_size = 256;
constexpr int largest_string_buffer_size = 256 << 10;  // the largest that the pool keeps

StringBuffer* get_string_buffer();
StringBuffer* get_string_buffer_of_size(int size);
void release_string_buffer(StringBuffer* buffer);
void ensure_string_buffer_size(StringBuffer* buffer, int further_characters);

// Gives the current context an empty pool.
void init_string_buffers();

// Lends the body a buffer, and answers what the body does.
template <class Body>
auto with_string_buffer(const Body& body) {
    StringBuffer* buffer = get_string_buffer();
    if constexpr (std::is_void_v<decltype(body(buffer))>) {
        body(buffer);
        release_string_buffer(buffer);
    } else {
        const auto result = body(buffer);
        release_string_buffer(buffer);
        return result;
    }
}

// The text that the body writes.
template <class Body>
Text* build_text(const Body& body) {
    StringBuffer* buffer = get_string_buffer();
    body(buffer);
    return buffer->take_text();
}

// Text from outside (a server, a page, a file's name) that is to reach a terminal: each byte that `passes`
// refuses goes in as \xHH, so that none acts on the terminal as a command.
void append_escaped(StringBuffer* buffer, std::string_view outside, bool (*passes)(unsigned char code));
// All but the controls below 32, DEL and the controls from 128 to 159, which terminals also obey.
bool is_inert_on_a_terminal(unsigned char code);

// The symbol made of texts and symbols: append_names("get-"_text, name).
PROCEDURE(append_names, Symbol*(Rest));

}  // namespace vorn
