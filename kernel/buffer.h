// Collects any number of values and turns them into a typed array in one step:
//
//     Buffer* found = get_buffer();
//     for (...) found->put(node);
//     Array<Node*>* nodes = found->take<Node*>();
//
// Buffers come from a pool in the current context and are given back to it. One that an error keeps from
// going back is simply left to the collector.
#pragma once

#include "runtime/area.h"
#include "runtime/type.h"

namespace vorn {

struct Buffer : Object {
    int len;
    Vector* buf;
    Buffer* next;  // in the pool

    INIT(int size);
    METHOD(buffer_space_remaining, int());
    METHOD(put, void(Any value));
    METHOD(take_vector, Any(Type* element_type, Key<Area*, "area">));  // `vector!`: releases the buffer
    METHOD(length, int());
    METHOD(aref, Any(int index));
    METHOD(Recycle, void());

    // Good until the next put.
    Any* begin() const { return buf->begin(); }
    Any* end() const { return buf->begin() + len; }

    // The values as a new array; the buffer is released. A null area means the current one.
    template <class Element = Any>
    Array<Element>* take(Area* area = nullptr) {
        return take_vector(type_of<Element>(), "area"_key = area).template as<Array<Element>*>();
    }
};

constexpr int min_buffer_size = 32;
constexpr int max_buffer_size = 32768;

Buffer* get_buffer();
Buffer* get_buffer_of_size(int size);
void release_buffer(Buffer* buffer);
void ensure_buffer_size(Buffer* buffer, int further_values);

// Gives the current context an empty pool.
void init_buffers();

}  // namespace vorn
