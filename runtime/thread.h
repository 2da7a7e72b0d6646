// Language threads, what each keeps for itself, and locks.
#pragma once

#include <pthread.h>

#include "runtime/catch_frame.h"

namespace vorn {

struct Area;
struct Context;
struct Exception;

// The only thread-local storage that the collector sees.
struct ThreadState {
    CatchFrame* catch_frames = nullptr;
    Area* current_area = nullptr;
    Area* system_area = nullptr;  // the context's default area: for method tables and error reports
    Area* previous_area = nullptr;
    Context* context = nullptr;
    Word stack_base = 0;
    Word stack_limit = 0;  // the lowest usable address
    bool in_error_handler = false;
    Exception* spare_overflow = nullptr;  // for the next overflow of the stack

    // The interpreter's.
    Object* interpreter_frames = nullptr;
    Object* running_node = nullptr;
    Any mv_hand_over;
};

constinit inline thread_local ThreadState this_thread;

// Only a language thread can start another, so a true answer stays true until the caller itself does.
extern int language_thread_count;
inline bool is_only_thread() { return __atomic_load_n(&language_thread_count, __ATOMIC_ACQUIRE) == 1; }

inline Context* the_current_context() { return this_thread.context; }

// Whether so little of the stack is left that work nested further should turn to a loop or refuse, rather
// than overflow where the overflow would have no place. A thread that is not the language's has no limit
// recorded.
inline bool has_little_stack_left() {
    constexpr Word room = 256 << 10;
    return to_word(__builtin_frame_address(0)) < this_thread.stack_limit + room;
}

template <class Body>
auto in_area(Area* area, const Body& body) {
    return with_value(this_thread.current_area, area, body);
}

// Its holder may take it again.
class Lock {
public:
    void acquire() { pthread_mutex_lock(&mutex); }
    bool try_acquire() { return pthread_mutex_trylock(&mutex) == 0; }
    bool try_acquire_for(int milliseconds);
    void release() { pthread_mutex_unlock(&mutex); }

private:
    pthread_mutex_t mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

template <class Body>
auto with_lock(Lock& lock, const Body& body) {
    probe_stack();
    lock.acquire();
    return try_finally(body, [&] { lock.release(); });
}

// The cheaper way to hold a lock, for a stretch of code in which nothing can raise. It makes sure of the
// stack first, as with_lock does, so that no overflow strikes inside and leaves the lock held.
class Holding {
public:
    explicit Holding(Lock& lock) : lock(lock) {
        probe_stack();
        lock.acquire();
    }
    Holding(const Holding&) = delete;
    ~Holding() { lock.release(); }

private:
    Lock& lock;
};

// Makes the caller the first language thread, allocating in the permanent area, and starts catching faults.
void adopt_main_thread(void* stack_base);

// A new language thread with the caller's context and areas. Answers its handle.
int start_thread(void (*run)(Object* runnable, Word record), Object* runnable);
[[noreturn]] void HThreadExit(Word record);
void HSleep(int seconds);

// The language's locks, which it knows by number.
int new_lock();
void lock(int handle);
void unlock(int handle);

}  // namespace vorn
