#include "kernel/file_port.h"

#include <cerrno>
#include <string>

#include "kernel/console_ports.h"
#include "kernel/port_buffering.h"
#include "runtime/hooks.h"
#include "runtime/host_call.h"
#include "runtime/runtime.h"

namespace vorn {

StandardOutputPort* standard_output_port;
StandardOutputPort* error_output_port;

int open_or_fail(Text* filename, Text* mode) {
    const int handle = host_open(filename, mode);
    if (handle != no_handle) return handle;
    Text* reason = host_reason(errno);
    fail("Open failed on ", filename, ": ", reason);
}

int translate_seek(Symbol* origin) {
    if (origin == "start"_sym) return seek_from_start;
    if (origin == "current"_sym) return seek_from_current;
    fail("Invalid argument to seek ", origin);
}

// Input

static void init_input(FileInputPort* self, Text* filename, Key<int> bufsize) {
    self->InitializeIn(open_or_fail(filename, "r"_text), buffer_size(bufsize));
}

static void discard_input(FileInputPort* self) { self->in_len = self->in_ptr = self->eof = 0; }

static Any initialize_in(FileInputPort* self, int handle, int size) {
    self->in_buffer = new_array<char>(size);
    self->handle = handle;
    discard_input(self);
    return {};
}

static int close_input(FileInputPort* self) { return host_close(give_up_handle(self)); }

// The descriptor is ahead of the reader by what is still in the buffer.
static int seek_input(FileInputPort* self, int offset, Symbol* origin) {
    const int from = translate_seek(origin);
    const int unread = from == seek_from_current ? self->in_len - self->in_ptr : 0;
    const int position = host_seek(self->handle, offset - unread, from);
    if (position >= 0) discard_input(self);
    return position;
}

static void refill(FileInputPort* self) {
    refill_buffer(
        self, [=](Text* into, int start, int count) { return host_read(self->handle, into, start, count); });
}

static int peek_character(FileInputPort* self) {
    if (self->in_ptr >= self->in_len) {
        self->Refill();
        if (self->eof) return end_of_input;
    }
    return self->in_buffer->at(self->in_ptr);
}

static int read_character(FileInputPort* self) {
    const int character = peek_character(self);
    if (character != end_of_input) ++self->in_ptr;
    return character;
}

static int read_text(FileInputPort* self, Text* text, int wanted) {
    return read_past_buffer(
        self, text, wanted, "Bad parameters to InputPort.ReadText",
        [=](Text* into, int start, int count) { return host_read_block(self->handle, into, start, count); });
}

static int content_length(FileInputPort* self) { return host_file_length(self->handle); }
static Symbol* content_type(FileInputPort* self) { return self->content_type; }

// Output

static int write_out(FileOutputPort* self, Text* from, int start, int count) {
    return host_write(self->handle, from, start, count);
}

using FileOutput = BufferedOutput<FileOutputPort, write_out>;

static void init_output(FileOutputPort* self, Text* filename, Key<int> bufsize) {
    self->InitializeOut(open_or_fail(filename, "w"_text), buffer_size(bufsize));
}

static void init_append(FileAppendPort* self, Text* filename, Key<int> bufsize) {
    self->InitializeOut(open_or_fail(filename, "a"_text), buffer_size(bufsize));
}

static Any initialize_out(FileOutputPort* self, int handle, int size) {
    FileOutput::allocate_buffer(self, size);
    self->handle = handle;
    return {};
}

static int close_output(FileOutputPort* self) {
    self->Flush();
    return host_close(std::exchange(self->handle, no_handle));
}

static int seek_output(FileOutputPort* self, int offset, Symbol* origin) {
    self->Flush();
    return host_seek(self->handle, offset, translate_seek(origin));
}

// The console

static int write_to_standard(FileOutputPort* self, Text* from, int start, int count) {
    return write_to_console(self->handle, from->view(start, count));
}

using ConsoleOutput = BufferedOutput<FileOutputPort, write_to_standard>;

static void init_standard(StandardOutputPort* self, int handle, Key<int> bufsize) {
    self->InitializeOut(handle, buffer_size(bufsize));
}

static int close_standard(StandardOutputPort* self) {
    self->Flush();
    return 1;
}

static void write_to_line(StandardOutputPort* self, char character) {
    with_console([&] {
        ConsoleOutput::write_character(self, character);
        if (character == '\n') self->Flush();
    });
}

static void write_text_to_console(StandardOutputPort* self, Text* text) {
    with_console([&] { ConsoleOutput::write_text(self, text); });
}

static void write_slice_to_console(StandardOutputPort* self, Text* text, int start, int count) {
    with_console([&] { ConsoleOutput::write_slice(self, text, start, count); });
}

static void flush_to_console(StandardOutputPort* self) {
    with_console([&] { ConsoleOutput::flush(self); });
}

// Answers 0, or the host's error number when standard output refused what was waiting for it.
static int write_waiting_characters() {
    int refused = 0;
    for (StandardOutputPort* port : {standard_output_port, error_output_port}) {
        const std::string_view waiting = port->out_buffer->view().substr(0, std::exchange(port->out_ptr, 0));
        if (!write_bytes(port->handle, waiting) && port->handle == standard_output_handle) refused = errno;
    }
    return refused;
}

// This runs on the way out of an error, so it must not raise in its turn. Nor may it wait: the collector
// calls it, and a thread that holds the lock may be reporting that a write failed, and so waiting for the
// collector. That thread sends its own line anyway.
static void flush_console() {
    if (!console_lock.try_acquire()) return;
    write_waiting_characters();
    console_lock.release();
}

// As the process ends. A thread that holds the lock is writing, which takes far less than the wait here, and
// what it leaves in a buffer must come out too; but the holder may be one that this thread has stopped, or
// one that waits for a lock that this thread holds, so the wait has an end. The lock is kept until the
// process is gone: a thread that finished its line now would write again what has just come out of it.
static bool finish_console() {
    constexpr int longest_write_milliseconds = 200;
    if (!console_lock.try_acquire_for(longest_write_milliseconds)) return true;
    const int refused = write_waiting_characters();
    write_pieces_in_progress();
    if (refused) {
        const std::string message =
            "Runtime Error: Write failed on standard output: " + std::string(host_reason(refused)->view()) +
            "\n";
        write_bytes(standard_error_handle, message);
    }
    return !refused;
}

void declare_file_port() {
    Class<"FileInputPort", FileInputPort, InputPort>(BA_PUBLIC)
        .field("handle", &FileInputPort::handle)
        .field("in-buffer", &FileInputPort::in_buffer)
        .field("in-len", &FileInputPort::in_len)
        .field("in-ptr", &FileInputPort::in_ptr)
        .field("eof", &FileInputPort::eof)
        .field("content-type", &FileInputPort::content_type)
        .init<init_input>()
        .override<close_input>("Close", BA_PUBLIC)
        .override<seek_input>("Seek", BA_PUBLIC)
        .override<read_character>("ReadCh", BA_PUBLIC)
        .override<peek_character>("PeekCh", BA_PUBLIC)
        .override<read_text>("ReadText", BA_PUBLIC)
        .override<content_length>("ContentLength", BA_PUBLIC)
        .override<content_type>("ContentType", BA_PUBLIC)
        .method<&FileInputPort::InitializeIn, initialize_in>("InitializeIn")
        .method<&FileInputPort::Refill, refill>("Refill");

    Class<"FileOutputPort", FileOutputPort, OutputPort>(BA_PUBLIC)
        .field("out-buffer", &FileOutputPort::out_buffer)
        .field("out-len", &FileOutputPort::out_len)
        .field("out-ptr", &FileOutputPort::out_ptr)
        .field("handle", &FileOutputPort::handle)
        .init<init_output>()
        .override<close_output>("Close", BA_PUBLIC)
        .override<seek_output>("Seek", BA_PUBLIC)
        .override<FileOutput::write_character>("WriteCh", BA_PUBLIC)
        .override<FileOutput::write_text>("WriteText", BA_PUBLIC)
        .override<FileOutput::write_slice>("WriteSlice", BA_PUBLIC)
        .override<FileOutput::flush>("Flush", BA_PUBLIC)
        .method<&FileOutputPort::InitializeOut, initialize_out>("InitializeOut");

    Class<"FileAppendPort", FileAppendPort, FileOutputPort>(BA_PUBLIC).init<init_append>();

    Class<"StandardOutputPort", StandardOutputPort, FileOutputPort>(BA_PUBLIC)
        .init<init_standard>()
        .override<close_standard>("Close", BA_PUBLIC)
        .override<write_to_line>("WriteCh", BA_PUBLIC)
        .override<write_text_to_console>("WriteText", BA_PUBLIC)
        .override<write_slice_to_console>("WriteSlice", BA_PUBLIC)
        .override<flush_to_console>("Flush", BA_PUBLIC);

    define<translate_seek>("translate-seek");

    standard_output_port = make<StandardOutputPort>(standard_output_handle);
    error_output_port = make<StandardOutputPort>(standard_error_handle);
    define_constant("standard-output-port", standard_output_port);
    define_constant("error-output-port", error_output_port);
    hooks.flush_console = flush_console;
    hooks.finish_console = finish_console;
}

}  // namespace vorn
