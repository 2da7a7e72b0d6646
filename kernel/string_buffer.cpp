#include "kernel/string_buffer.h"

#include "kernel/buffer_pool.h"
#include "kernel/symbols.h"
#include "runtime/runtime.h"

namespace vorn {

static void refuse_size(int size) { fail("cannot allocate string buffer of size ", size); }

using Pool = BufferPool<StringBuffer, &Context::string_buffers, min_string_buffer_size, refuse_size>;
static_assert(Pool::largest_capacity == largest_string_buffer_size);

void init_string_buffers() { Pool::reset(); }

StringBuffer* get_string_buffer_of_size(int size) {
    StringBuffer* buffer = Pool::obtain_for_size(size);
    buffer->len = 0;
    buffer->ptr = 0;
    return buffer;
}

StringBuffer* get_string_buffer() { return get_string_buffer_of_size(min_string_buffer_size); }

void release_string_buffer(StringBuffer* buffer) { Pool::give_back(buffer); }

void ensure_string_buffer_size(StringBuffer* buffer, int further_characters) {
    Pool::make_room(buffer, further_characters, release_string_buffer);
}

void StringBuffer::append(char character) {
    if (len >= buf->length) ensure_string_buffer_size(this, 1);
    buf->at(len) = character;
    ++len;
}

void StringBuffer::append(std::string_view characters) {
    const int count = characters.size();
    if (count > buf->length - len) ensure_string_buffer_size(this, count);
    std::copy_n(characters.data(), count, buf->data() + len);
    len += count;
}

static void init(StringBuffer* self, int size) { self->buf = new_array<char>(size, the_default_area()); }

static int peek_character(StringBuffer* self) {
    return self->ptr < self->len ? self->buf->at(self->ptr) : end_of_input;
}

static int read_character(StringBuffer* self) {
    return self->ptr < self->len ? self->buf->at(self->ptr++) : end_of_input;
}

static void write_character(StringBuffer* self, char character) { self->append(character); }
static void write_text(StringBuffer* self, Text* text) { self->append(text->view()); }

static int buffer_space_remaining(StringBuffer* self) { return self->buf->length - self->len; }

static std::string_view unread(StringBuffer* self) {
    return self->buf->view(self->ptr, self->len - self->ptr);
}

static Text* text(StringBuffer* self) { return make_text(unread(self)); }

static Text* take_text(StringBuffer* self, Key<Area*> area) {
    Text* taken = make_text(unread(self), area.value());
    release_string_buffer(self);
    return taken;
}

static Symbol* convert_to_symbol(StringBuffer* self) { return to_symbol(self->view()); }
static int hash(StringBuffer* self) { return hash_of(self->view()); }
static int text_eq(StringBuffer* self, Text* text) { return self->view() == text->view(); }
static int checkpoint(StringBuffer* self) { return self->ptr; }
static void rewind_to(StringBuffer* self, int position) { self->ptr = position; }

void append_escaped(StringBuffer* buffer, std::string_view outside, bool (*passes)(unsigned char code)) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    for (const char character : outside) {
        const auto code = static_cast<unsigned char>(character);
        if (passes(code)) {
            buffer->append(character);
            continue;
        }
        buffer->append("\\x");
        buffer->append(hex_digits[code >> 4]);
        buffer->append(hex_digits[code & 0xF]);
    }
}

bool is_inert_on_a_terminal(unsigned char code) { return code >= ' ' && (code < 0x7F || code > 0x9F); }

static Text* name_of(Any name) {
    if (name.is<Symbol*>()) return name.as<Symbol*>()->pname;
    if (!name.is<Text*>()) fail(name, " is not a symbol or text in append-names");
    return name.as<Text*>();
}

Symbol* append_names_body(Rest names) {
    return with_string_buffer([&](StringBuffer* buffer) {
        for (Any name : names) buffer->append(name_of(name)->view());
        return buffer->convert_to_symbol();
    });
}

void declare_string_buffer() {
    Class<"StringBuffer", StringBuffer, InputPort>(BA_PUBLIC)
        .base(&StringBuffer::output)
        .field("len", &StringBuffer::len)
        .field("buf", &StringBuffer::buf)
        .field("next", &StringBuffer::next)
        .field("ptr", &StringBuffer::ptr)
        .init<init>()
        .override<read_character>("ReadCh", BA_PUBLIC)
        .override<peek_character>("PeekCh", BA_PUBLIC)
        .override<write_character>("WriteCh", BA_PUBLIC)
        .override<write_text>("WriteText", BA_PUBLIC)
        .method<&StringBuffer::buffer_space_remaining, buffer_space_remaining>("buffer-space-remaining")
        .method<&StringBuffer::text, text>("text", BA_PUBLIC)
        .method<&StringBuffer::take_text, take_text>("text!", BA_PUBLIC)
        .method<&StringBuffer::convert_to_symbol, convert_to_symbol>("convert-to-symbol", BA_PUBLIC)
        .method<&StringBuffer::hash, hash>("hash", BA_PUBLIC)
        .method<&StringBuffer::text_eq, text_eq>("text-eq?", BA_PUBLIC)
        .method<&StringBuffer::checkpoint, checkpoint>("checkpoint", BA_PUBLIC)
        .method<&StringBuffer::rewind, rewind_to>("rewind", BA_PUBLIC);

    define_constant("string-buffer-array", type_of<Array<StringBuffer*>*>());
    define_constant("min-string-buffer-size", min_string_buffer_size);
    define_constant("max-string-buffer-size", 1 << 20);
    define<get_string_buffer>("get-string-buffer", BA_PUBLIC);
    define<get_string_buffer_of_size>("get-string-buffer-of-size", BA_PUBLIC);
    define<release_string_buffer>("release-string-buffer", BA_PUBLIC);
    define<Pool::obtain>("obtain-string-buffer");
    define<ensure_string_buffer_size>("ensure-string-buffer-size");
    define<Pool::size_class_for>("string-buffer-pool-index");
    define<init_string_buffers>("init-string-buffers");
    define(append_names, "append-names", BA_PUBLIC);
}

}  // namespace vorn
