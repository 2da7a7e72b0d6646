#include "kernel/buffer.h"

#include "kernel/any_ops.h"
#include "kernel/buffer_pool.h"
#include "kernel/intern_types.h"
#include "runtime/runtime.h"

namespace vorn {

static void refuse_size(int size) { fail("cannot allocate buffer of size ", size); }

using Pool = BufferPool<Buffer, &Context::buffers, min_buffer_size, refuse_size>;

void init_buffers() { Pool::reset(); }

Buffer* get_buffer_of_size(int size) {
    Buffer* buffer = Pool::obtain_for_size(size);
    buffer->len = 0;
    return buffer;
}

Buffer* get_buffer() { return get_buffer_of_size(min_buffer_size); }

void release_buffer(Buffer* buffer) {
    // The pool must not keep the values alive.
    std::fill(buffer->buf->begin(), buffer->buf->end(), Any());
    if (!Pool::give_back(buffer)) fail("bad buffer release");
}

void ensure_buffer_size(Buffer* buffer, int further_values) {
    Pool::make_room(buffer, further_values, release_buffer);
}

static void init(Buffer* self, int size) { self->buf = new_array<Any>(size, the_default_area()); }

static int buffer_space_remaining(Buffer* self) { return self->buf->length - self->len; }

static void put(Buffer* self, Any value) {
    if (self->len >= self->buf->length) ensure_buffer_size(self, 1);
    self->buf->at(self->len) = value;
    ++self->len;
}

static Any take_vector(Buffer* self, Type* element_type, Key<Area*> area) {
    Type* type = intern_array_type(element_type);
    const Any array(type, make_array(area.value(), type, self->len));
    for (int i = 0; i < self->len; ++i) aset_any(array, i, self->buf->at(i));
    release_buffer(self);
    return array;
}

static int length(Buffer* self) { return self->len; }
static Any aref(Buffer* self, int index) { return self->buf->at(index); }
static void recycle(Buffer* self) { release_buffer(self); }

void declare_buffer() {
    Class<"Buffer", Buffer>(BA_PUBLIC)
        .field("len", &Buffer::len)
        .field("buf", &Buffer::buf)
        .field("next", &Buffer::next)
        .init<init>()
        .method<&Buffer::buffer_space_remaining, buffer_space_remaining>("buffer-space-remaining")
        .method<&Buffer::put, put>("put", BA_PUBLIC)
        .method<&Buffer::take_vector, take_vector>("vector!", BA_PUBLIC)
        .method<&Buffer::length, length>("length", BA_PUBLIC)
        .method<&Buffer::aref, aref>("aref", BA_PUBLIC)
        .method<&Buffer::Recycle, recycle>("Recycle");

    define_constant("buffer-array", type_of<Array<Buffer*>*>());
    define_constant("min-buffer-size", min_buffer_size);
    define_constant("max-buffer-size", max_buffer_size);
    define<get_buffer>("get-buffer", BA_PUBLIC);
    define<get_buffer_of_size>("get-buffer-of-size", BA_PUBLIC);
    define<release_buffer>("release-buffer", BA_PUBLIC);
    define<Pool::obtain>("obtain-buffer");
    define<ensure_buffer_size>("ensure-buffer-size");
    define<Pool::size_class_for>("buffer-pool-index");
    define<init_buffers>("init-buffers");
}

}  // namespace vorn
