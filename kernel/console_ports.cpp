#include "kernel/console_ports.h"

#include <cerrno>

#include "kernel/file_port.h"
#include "runtime/files.h"
#include "runtime/runtime.h"

namespace vorn {

PrimitiveOutputPort* debug_output;
TruncatedOutputPort* truncated_output_port;
constinit Lock console_lock;

constexpr int console_width = 80;
constexpr int room_for_dots = 5;

bool is_console_port(OutputPort* port) {
    const Type* type = class_of(port);
    return type == type_of<PrimitiveOutputPort*>() || type == type_of<StandardOutputPort*>();
}

static void init_output(PrimitiveOutputPort* self, int handle) { self->handle = handle; }

// A write that raises nothing, so it holds the lock without a catch frame: a stack overflow is reported
// through these, with little stack left. The stack is made sure of before the lock is taken, so that an
// overflow cannot strike in the write and leave the lock held.
class WritingOnConsole {
public:
    WritingOnConsole() : holds(!is_only_thread()) {
        if (!holds) return;
        probe_stack();
        console_lock.acquire();
    }
    WritingOnConsole(const WritingOnConsole&) = delete;
    ~WritingOnConsole() {
        if (holds) console_lock.release();
    }

private:
    const bool holds;
};

[[noreturn]] static void console_write_failed(int handle, int error_number) {
    if (handle == standard_output_handle && debug_output->handle == standard_output_handle)
        debug_output->handle = standard_error_handle;
    write_failed(handle, error_number);
}

int write_to_console(int handle, std::string_view characters) {
    if (!write_bytes(handle, characters)) console_write_failed(handle, errno);
    return static_cast<int>(characters.size());
}

// Errors are reported on debug_output, so it cannot report that standard error fails. The lock is let go
// before a failure is raised.
static void write_on_debug_output(PrimitiveOutputPort* self, std::string_view characters) {
    const int handle = self->handle;
    bool written;
    int error_number;
    {
        const WritingOnConsole writing;
        written = write_bytes(handle, characters);
        error_number = errno;
    }
    if (!written && handle == standard_output_handle) console_write_failed(handle, error_number);
}

static void write_character(PrimitiveOutputPort* self, char character) {
    if (self == debug_output) return write_on_debug_output(self, {&character, 1});
    with_console([&] { write_to_console(self->handle, {&character, 1}); });
}

static void flush(PrimitiveOutputPort* self) { host_flush(self->handle); }

static void write_slice(PrimitiveOutputPort* self, Text* text, int start, int count) {
    const std::string_view characters = text->view(start, count);
    if (self == debug_output) return write_on_debug_output(self, characters);
    with_console([&] { write_to_console(self->handle, characters); });
}

static void write_text(PrimitiveOutputPort* self, Text* text) { write_slice(self, text, 0, text->length); }

// Pieces

// Oldest first. Changed under the console lock.
static PieceInProgress* pieces_in_progress;

static int handle_of(OutputPort* port) {
    if (is_a<PrimitiveOutputPort>(port)) return static_cast<PrimitiveOutputPort*>(port)->handle;
    return static_cast<StandardOutputPort*>(port)->handle;
}

static PieceInProgress** link_to(PieceInProgress* piece) {
    PieceInProgress** link = &pieces_in_progress;
    while (*link != piece) link = &(*link)->next;
    return link;
}

void begin_piece(PieceInProgress* piece) {
    const Holding holding(console_lock);
    *link_to(nullptr) = piece;
}

// The piece leaves the list in the same hold as it is written, so that the end of the process writes it once.
// Its port is a console port, whose methods take the lock again.
void finish_piece(PieceInProgress* piece) {
    with_lock(console_lock, [&] {
        *link_to(piece) = piece->next;
        piece->port->WriteSlice(piece->buffer->buf, 0, piece->buffer->len);
    });
    release_string_buffer(piece->buffer);
}

// Their threads go on writing into them meanwhile, and may move a piece into a larger array.
void write_pieces_in_progress() {
    for (const PieceInProgress* piece = pieces_in_progress; piece; piece = piece->next)
        write_bytes(handle_of(piece->port), piece->buffer->buf->view().substr(0, piece->buffer->len));
}

static void init_input(PrimitiveInputPort* self, int handle) {
    self->handle = handle;
    self->peek = '\0';
    self->has_peeked = false;
}

static int peek_character(PrimitiveInputPort* self) {
    if (!self->has_peeked) {
        const int byte = read_byte(self->handle);
        if (byte < 0) return end_of_input;
        self->peek = static_cast<char>(byte);
        self->has_peeked = true;
    }
    return self->peek;
}

static int read_character(PrimitiveInputPort* self) {
    const int character = peek_character(self);
    self->peek = '\0';
    self->has_peeked = false;
    return character;
}

static void init_truncated(TruncatedOutputPort* self, OutputPort* port, int width) {
    self->port = port;
    self->max = width - room_for_dots;
}

static void write_truncated(TruncatedOutputPort* self, char character) {
    if (character == '\n') {
        self->pos = 0;
        self->wrote_dots = false;
        self->port->WriteCh(character);
    } else if (self->pos < self->max) {
        ++self->pos;
        self->port->WriteCh(character);
    } else if (!self->wrote_dots) {
        self->wrote_dots = true;
        self->port->WriteText(" ..."_text);
    }
}

static void flush_truncated(TruncatedOutputPort* self) { self->port->Flush(); }
static OutputPort* real_output_port(TruncatedOutputPort* self) { return self->port; }

void declare_console_ports() {
    Class<"primitive-output-port", PrimitiveOutputPort, OutputPort>()
        .field("handle", &PrimitiveOutputPort::handle)
        .init<init_output>()
        .override<write_character>("WriteCh", BA_PUBLIC)
        .override<write_text>("WriteText", BA_PUBLIC)
        .override<write_slice>("WriteSlice", BA_PUBLIC)
        .override<flush>("Flush", BA_PUBLIC);

    Class<"primitive-input-port", PrimitiveInputPort, InputPort>()
        .field("handle", &PrimitiveInputPort::handle)
        .field("peek", &PrimitiveInputPort::peek)
        .bit("has-peeked?", BIT(has_peeked))
        .init<init_input>()
        .override<read_character>("ReadCh", BA_PUBLIC)
        .override<peek_character>("PeekCh", BA_PUBLIC);

    Class<"TruncatedOutputPort", TruncatedOutputPort, OutputPort>()
        .field("pos", &TruncatedOutputPort::pos)
        .field("max", &TruncatedOutputPort::max)
        .field("port", &TruncatedOutputPort::port)
        .field("wrote-dots?", &TruncatedOutputPort::wrote_dots)
        .init<init_truncated>()
        .override<do_nothing>("Close", BA_PUBLIC)
        .override<write_truncated>("WriteCh", BA_PUBLIC)
        .override<flush_truncated>("Flush", BA_PUBLIC)
        .method<&TruncatedOutputPort::real_output_port, real_output_port>("real-output-port");

    debug_output = make<PrimitiveOutputPort>(standard_output_handle);
    truncated_output_port = make<TruncatedOutputPort>(debug_output, console_width);
    define_constant("debug-output", debug_output);
    define_constant("truncated-output-port", truncated_output_port);
}

}  // namespace vorn
