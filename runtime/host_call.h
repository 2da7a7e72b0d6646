// What the file, socket and process primitives share.
#pragma once

#include <cerrno>

#include "runtime/array.h"

namespace vorn {

// The collector stops threads with a signal, so any call that blocks can be interrupted.
template <class Call>
auto uninterrupted(const Call& call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

// Repeats move(done), which answers as read and write do, until the count or the end. Answers the total, or
// -1.
template <class Move>
int move_all(int count, const Move& move) {
    int done = 0;
    while (done < count) {
        const int moved = uninterrupted([&] { return move(done); });
        if (moved < 0) return -1;
        if (moved == 0) break;
        done += moved;
    }
    return done;
}

// The host's own words for an error number.
Text* host_reason(int error_number);

[[noreturn]] void transfer_failed(const char* failure, Text* place, int error_number);

// Passes a byte count on. For -1 it raises, in words, what failed where and why: "Write failed on /dev/full:
// No space left on device". The place is asked for only then, once errno has been read.
template <class Place>
int checked_transfer(int result, const char* failure, const Place& place) {
    if (result >= 0) return result;
    const int error_number = errno;
    transfer_failed(failure, place(), error_number);
}

inline char* checked_slice(Text* text, int start, int count) {
    if (!is_slice_of(start, count, text->length)) index_out_of_bounds();
    return text->data() + start;
}

// A text with the final zero that the host wants.
template <int max_length>
struct HostString {
    char characters[max_length + 1];

    // False if it is too long, or if a zero inside would make the host see another string.
    bool assign(const Text* text) {
        if (text->length > max_length || text->view().find('\0') != std::string_view::npos) return false;
        characters[text->view().copy(characters, max_length)] = '\0';
        return true;
    }
};

}  // namespace vorn
