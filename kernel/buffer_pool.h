// What the pools of string buffers and of value buffers have in common.
//
// A pool is a free list for each of six capacities, every one four times the last. A buffer grows by trading
// arrays with a larger one, so it keeps its identity and the small array goes back to the pool.
//
// Past the largest capacity a buffer still grows, doubling, and at last takes the largest array there can be,
// so that growing by small pieces costs time in proportion to the size however large it gets. Such a
// large array is not pooled: the buffer that holds it is left to the collector once it is released, so that a
// pool never keeps more than a few arrays of the largest capacity.
#pragma once

#include <algorithm>
#include <climits>

#include "kernel/contexts.h"
#include "runtime/allocation.h"

namespace vorn {

// The threads of a context share its pools. Nothing allocates or raises while this is held.
constinit inline Lock buffer_pool_lock;

// B has `len`, `buf` and `next`. `refuse` reports a size that is too large.
template <class B, Array<B*>* Context::*free_lists, int smallest_capacity, void (*refuse)(int size)>
class BufferPool {
    static constexpr int size_classes = 6;

public:
    static constexpr int largest_capacity = smallest_capacity << 2 * (size_classes - 1);

    static void reset() {
        the_current_context()->*free_lists = new_array<B*>(size_classes, the_default_area());
    }

    static int size_class_for(int size) {
        for (int size_class = 0; size_class < size_classes; ++size_class)
            if (size <= capacity_of(size_class)) return size_class;
        refuse(size);
        __builtin_unreachable();
    }

    // New ones are made in the default area, to outlive whatever temporary area is current.
    static B* obtain(int size_class) {
        B*& head = free_list(size_class);
        B* buffer;
        {
            const Holding holding(buffer_pool_lock);
            buffer = head;
            if (buffer) head = std::exchange(buffer->next, nullptr);
        }
        return buffer ? buffer : make_in<B>(the_default_area(), capacity_of(size_class));
    }

    // A buffer with room for at least `size` elements, `len` not reset.
    static B* obtain_for_size(int size) {
        if (size <= largest_capacity) return obtain(size_class_for(size));
        if (size > largest_array) refuse(size);
        return make_in<B>(the_default_area(), capacity_beyond_classes(size));
    }

    // Answers false, and changes nothing, if the buffer heads its free list already.
    static bool give_back(B* buffer) {
        if (buffer->buf->length > largest_capacity) return true;
        B*& head = free_list(size_class_for(buffer->buf->length));
        const Holding holding(buffer_pool_lock);
        const bool was_in_use = buffer != head;
        if (was_in_use) buffer->next = std::exchange(head, buffer);
        return was_in_use;
    }

    static void make_room(B* buffer, int further, void (*release)(B*)) {
        if (buffer->buffer_space_remaining() >= further) return;
        B* larger = obtain_for_size(buffer->len + std::min(further, INT_MAX - buffer->len));
        std::copy_n(buffer->buf->data(), buffer->len, larger->buf->data());
        std::swap(buffer->buf, larger->buf);
        release(larger);
    }

private:
    using Element = std::remove_reference_t<decltype(*std::declval<B>().buf->data())>;
    static constexpr int largest_array = (max_object_bytes - 2 * word_bytes) / sizeof(Element);

    static int capacity_of(int size_class) { return smallest_capacity << 2 * size_class; }

    // `size` is at most the largest array.
    static int capacity_beyond_classes(int size) {
        int capacity = largest_capacity;
        while (capacity < size) capacity = capacity <= largest_array / 2 ? capacity * 2 : largest_array;
        return capacity;
    }
    static B*& free_list(int size_class) { return (the_current_context()->*free_lists)->at(size_class); }
};

}  // namespace vorn
