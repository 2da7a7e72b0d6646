#include "kernel/threads.h"

#include "kernel/format.h"
#include "kernel/hooks.h"
#include "kernel/printer.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

Exception* ThreadDone;

static void init(RunnableThunk* self, Any thunk) { self->thunk = thunk.as<Proc<Any()>*>(); }
static void run(RunnableThunk* self) { (*self->thunk)(); }

Text* describe_thrown(Any thrown) {
    auto* exception = thrown.try_as<Exception*>();
    if (exception && exception->value.is<Text*>()) return format_text("~s", exception->value);
    return format_text("~a", thrown);
}

// An error is said here, on a line of its own, unless the debugger has shown it with the trace that places
// it.
static void report_termination(Any thrown) {
    if (!thrown.is<Exception*>() || thrown == ThreadDone) return;
    if (is_error(thrown) && !error_reporting.debugger_on) hooks.report_error_place(thrown);
    output("Thread terminated with exception ", describe_thrown(thrown));
    kernel_hooks.report_thread_termination(thrown);
}

static void StartThreadCallback(Runnable* runnable, Word record) {
    // An exception's own `print` can raise as well, and that must not end the process either.
    try_catch([&] { try_catch([&] { runnable->Run(); }, report_termination); }, [](Any) {});
    HThreadExit(record);
}

static int HNewThread(Runnable* runnable) {
    return start_thread(
        [](Object* given, Word record) { StartThreadCallback(static_cast<Runnable*>(given), record); },
        runnable);
}

int new_thread(Runnable* runnable) { return HNewThread(runnable); }

void exit_thread() { throw_value(ThreadDone); }

static void exit_process(Rest arguments) { HExit(arguments.length() ? arguments[0].as<int>() : 0); }

void declare_language_threads() {
    Class<"Runnable", Runnable>(BA_PUBLIC).abstract<&Runnable::Run>("Run", BA_PUBLIC);
    Class<"RunnableThunk", RunnableThunk, Runnable>(BA_PUBLIC)
        .field("thunk", &RunnableThunk::thunk)
        .init<init>()
        .override<run>("Run", BA_PUBLIC);

    ThreadDone = make<Exception>("ThreadDone"_sym);
    define_constant("ThreadDone", ThreadDone);
    define_constant("thread", type_of<int>());
    define_constant("mutex", type_of<int>());
    define_constant("thread-thunk", type_of<Proc<Any()>*>());

    define<new_thread>("new-thread", BA_PUBLIC);
    define<exit_thread>("exit-thread", BA_PUBLIC);
    define<HSleep>("sleep", BA_PUBLIC);
    define<exit_process>("exit", BA_PUBLIC);
    define<StartThreadCallback>("StartThreadCallback");
    define<HNewThread>("HNewThread");
    define<HThreadExit>("HThreadExit");
    define<HSleep>("HSleep");
    define<new_lock>("new-lock");
    define<lock>("lock");
    define<unlock>("unlock");
}

}  // namespace vorn
