// The language's threads. Each shares the context and the areas of the thread that started it, and ends when
// its Run returns or something is thrown out of it.
#pragma once

#include "runtime/errors.h"

namespace vorn {

struct Runnable : Object {
    METHOD(Run, void());
};

struct RunnableThunk : Runnable {
    Proc<Any()>* thunk;

    INIT(Any thunk);
};

// What exit_thread throws; it ends a thread without a report.
extern Exception* ThreadDone;

// How the end of a thread names what ended it: an exception that carries a message by the message, quoted,
// and anything else as it prints.
Text* describe_thrown(Any thrown);

int new_thread(Runnable* runnable);
[[noreturn]] void exit_thread();

}  // namespace vorn
