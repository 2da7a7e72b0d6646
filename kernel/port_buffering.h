// The buffering that file ports and network ports share. They differ only in how bytes reach the host.
#pragma once

#include <utility>

#include "kernel/file_port.h"
#include "runtime/errors.h"
#include "runtime/files.h"

namespace vorn {

constexpr int default_buffer_size = 512;

inline int buffer_size(Key<int> bufsize) {
    const int size = bufsize.value_or(default_buffer_size);
    return size > 0 ? size : 1;
}

// The host hands the same number out again, so a closed port must not keep it.
inline int give_up_handle(FileInputPort* port) {
    port->in_ptr = port->in_len = 0;
    return std::exchange(port->handle, no_handle);
}

// Both kinds of reader take a text, a start and a count, and answer how many characters they stored.
template <class ReadSome>
void refill_buffer(FileInputPort* port, const ReadSome& read_some) {
    if (port->eof) return;
    port->in_len = read_some(port->in_buffer, 0, port->in_buffer->length);
    port->in_ptr = 0;
    port->eof = port->in_len == 0;
}

template <class ReadAll>
int read_past_buffer(FileInputPort* port, Text* into, int count, const char* complaint,
                     const ReadAll& read_all) {
    if (!into || !is_slice_of(0, count, into->length)) fail(complaint);
    int done = 0;
    while (done < count && port->in_ptr < port->in_len)
        into->data()[done++] = port->in_buffer->at(port->in_ptr++);
    return done == count ? count : done + read_all(into, done, count - done);
}

// The output methods of a class with the fields `out-buffer`, `out-len` and `out-ptr`, which sends through
// its handle with `send`.
template <class Self, int (*send)(Self* self, Text* from, int start, int count)>
struct BufferedOutput {
    static void allocate_buffer(Self* self, int size) {
        self->out_buffer = new_array<char>(size);
        self->out_len = size;
        self->out_ptr = 0;
    }

    static void write_character(Self* self, char character) {
        if (self->out_ptr >= self->out_len) output_side(self)->Flush();
        const int index = self->out_ptr;
        self->out_buffer->at(index) = character;
        self->out_ptr = index + 1;
    }

    static void write_slice(Self* self, Text* text, int start, int count) {
        if (self->out_ptr > 0) output_side(self)->Flush();
        send(self, text, start, count);
    }

    static void write_text(Self* self, Text* text) { write_slice(self, text, 0, text->length); }

    static void flush(Self* self) {
        if (self->out_ptr <= 0) return;
        send(self, self->out_buffer, 0, self->out_ptr);
        self->out_ptr = 0;
    }

private:
    static OutputPort* output_side(Self* self) {
        if constexpr (std::is_base_of_v<OutputPort, Self>)
            return self;
        else
            return self->out;
    }
};

}  // namespace vorn
