// What the tests of areas, the collector and threads share.
#pragma once

#include <gtest/gtest.h>
#include <semaphore.h>

#include <string>

#include "runtime/collector.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"

namespace vorn {

// Remembers an object without keeping it alive.
class Watched {
public:
    Watched() = default;
    explicit Watched(const void* object) : disguised(~to_word(object)) {}

    template <class T>
    T* get() const {
        return from_word<T*>(~disguised);
    }
    [[gnu::noinline]] bool is_alive() const {
        return page_entry(~disguised - 1).area() && header_of(get<Object>());
    }

private:
    Word disguised = 0;
};

// Runs the body in a frame that is wiped afterwards, so that it leaves no stale reference on the stack.
template <class Body>
void without_trace(const Body& body) {
    [&] [[gnu::noinline]] () { body(); }();
    [] [[gnu::noinline, gnu::no_sanitize_address]] () {
        volatile Word frames[4096];
        for (auto& word : frames) word = 0;
    }();
}

template <class Body>
std::string standard_output_of(const Body& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

inline std::string collect() { return standard_output_of(gc); }

inline List* count_down_from(int count) {
    List* list = nullptr;
    for (int i = 1; i <= count; ++i) list = cons(i, list);
    return list;
}

inline bool counts_down_from(List* list, int count) {
    for (Any element : each(list))
        if (element != Any(count--)) return false;
    return count == 0;
}

// Something that one thread gets to and another waits for.
class Milestone {
public:
    Milestone() { sem_init(&semaphore, 0, 0); }
    void reach() { sem_post(&semaphore); }
    void wait() {
        while (sem_wait(&semaphore) != 0) continue;
    }

private:
    sem_t semaphore;
};

// Runs the body on a language thread, which has finished with it when this object goes.
template <class Body>
class TestThread {
public:
    explicit TestThread(Body body) : body(body) { start_thread(run, reinterpret_cast<Object*>(this)); }
    ~TestThread() { finished.wait(); }

private:
    static void run(Object* self, Word record) {
        auto* thread = reinterpret_cast<TestThread*>(self);
        thread->body();
        thread->finished.reach();
        HThreadExit(record);
    }

    Body body;
    Milestone finished;
};

}  // namespace vorn
