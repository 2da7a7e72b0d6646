#include "kernel/port.h"

#include <algorithm>
#include <cstdint>

#include "kernel/buffer.h"
#include "runtime/runtime.h"

namespace vorn {

static int close_nothing(Port*) { return 1; }

static int refuse_to_seek(Port* self, int, Symbol*) { fail("Can't seek ", self); }

static int read_text(InputPort* self, Text* into, int count) {
    for (int done = 0; done < count; ++done) {
        const int character = self->ReadCh();
        if (character == end_of_input) return done;
        into->at(done) = static_cast<char>(character);
    }
    return count;
}

static int copy_out(InputPort* self, OutputPort* to, int count) {
    for (int done = 0; done < count; ++done) {
        const int character = self->ReadCh();
        if (character == end_of_input) return done;
        to->WriteCh(static_cast<char>(character));
    }
    return count;
}

static void write_text(OutputPort* self, Text* text) { self->WriteSlice(text, 0, text->length); }

static void write_slice(OutputPort* self, Text* text, int start, int count) {
    for (int done = 0; done < count; ++done) self->WriteCh(text->at(start + done));
}

// Each character is copied once, and a page may be longer than one text can be. The pieces grow from a
// small first one, for most that is read is short.
Array<Text*>* read_pieces_to_end(InputPort* port, int most) {
    constexpr int longest_piece = 1 << 20;
    Text* scratch = new_array<char>(4096);
    Buffer* pieces = get_buffer();
    Text* piece = new_array<char>(scratch->length);
    int filled = 0;
    std::int64_t total = 0;
    for (int count; (count = port->ReadText(scratch, scratch->length)) > 0;) {
        if ((total += count) > most) fail("Can't read more than ", most, " characters");
        for (int taken = 0; taken < count;) {
            if (filled == piece->length) {
                pieces->put(piece);
                piece = new_array<char>(std::min(2 * piece->length, longest_piece));
                filled = 0;
            }
            const int step = std::min(count - taken, piece->length - filled);
            std::copy_n(scratch->data() + taken, step, piece->data() + filled);
            taken += step;
            filled += step;
        }
    }
    pieces->put(resized(piece, filled));
    return pieces->take<Text*>();
}

Text* read_to_end(InputPort* port) {
    Array<Text*>* pieces = read_pieces_to_end(port, longest_text);
    int total = 0;
    for (Text* piece : *pieces) total += piece->length;
    Text* all = new_array<char>(total);
    int at = 0;
    for (Text* piece : *pieces) at += static_cast<int>(piece->view().copy(all->data() + at, piece->length));
    return all;
}

void write_characters(OutputPort* port, std::string_view characters) {
    for (char character : characters) port->WriteCh(character);
}

void declare_port() {
    Class<"Port", Port>(BA_PUBLIC)
        .method<&Port::Close, close_nothing>("Close", BA_PUBLIC)
        .method<&Port::Seek, refuse_to_seek>("Seek", BA_PUBLIC);

    Class<"InputPort", InputPort, Port>(BA_PUBLIC)
        .abstract<&InputPort::ReadCh>("ReadCh", BA_PUBLIC)
        .abstract<&InputPort::PeekCh>("PeekCh", BA_PUBLIC)
        .method<&InputPort::ReadText, read_text>("ReadText", BA_PUBLIC)
        .method<&InputPort::CopyOut, copy_out>("CopyOut", BA_PUBLIC)
        .abstract<&InputPort::ContentLength>("ContentLength", BA_PUBLIC)
        .abstract<&InputPort::ContentType>("ContentType", BA_PUBLIC);

    Class<"OutputPort", OutputPort, Port>(BA_PUBLIC)
        .abstract<&OutputPort::WriteCh>("WriteCh", BA_PUBLIC)
        .method<&OutputPort::WriteText, write_text>("WriteText", BA_PUBLIC)
        .method<&OutputPort::WriteSlice, write_slice>("WriteSlice", BA_PUBLIC)
        .method<&OutputPort::Flush, do_nothing>("Flush", BA_PUBLIC);
}

}  // namespace vorn
