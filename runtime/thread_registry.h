// The list of language threads, and how the collector stops them.
//
// A thread is stopped by a signal, whose handler waits until it is resumed. The handler runs on a stack of
// its own, which the thread also needs for reporting an overflow, and on which the kernel has put its
// registers.
#pragma once

#include <semaphore.h>

#include <csetjmp>

#include "runtime/thread.h"

namespace vorn {

struct ThreadRecord {
    ThreadRecord* next = nullptr;
    pthread_t handle{};

    // What a new thread starts with. These are roots from the moment it is asked for.
    ThreadState inherited;
    Object* runnable = nullptr;
    void (*run)(Object* runnable, Word record) = nullptr;

    ThreadState* state = nullptr;  // null until the thread runs
    std::jmp_buf* exit = nullptr;  // null for the main thread
    Word signal_stack = 0;

    // While it is stopped.
    Word interrupted_sp = 0;
    Word handler_sp = 0;
    sem_t resume{};

    static constexpr Word signal_stack_bytes = 256 << 10;

    bool is_on_signal_stack(Word sp) const { return sp - signal_stack < signal_stack_bytes; }
};

// Null on threads that are not the language's.
ThreadRecord* current_thread_record();

// Between the two the caller runs alone. It must not use malloc, stdio or any lock that another might hold.
ThreadRecord* stop_other_threads();  // answers all language threads, the caller too
void resume_other_threads();
bool has_stopped_other_threads();

}  // namespace vorn
