#include "runtime/thread.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <new>

#include "runtime/errors.h"
#include "runtime/faults.h"
#include "runtime/heap.h"
#include "runtime/native_frames.h"
#include "runtime/signal_return.h"
#include "runtime/thread_registry.h"

namespace vorn {

int language_thread_count;

// Nothing else sends it, and debuggers let it pass in silence.
constexpr int stop_signal = SIGURG;

constexpr Word thread_stack_bytes = 4 << 20;
constexpr Word largest_main_stack_bytes = 64 << 20;
constexpr Word stack_guard_bytes = 64 << 10;

static constinit Lock registry_lock;
static ThreadRecord* live_threads;
static ThreadRecord* free_records;
static int last_handle;
static constinit thread_local ThreadRecord* own_record;

static ThreadRecord* volatile stopper;
static sem_t acknowledged;

ThreadRecord* current_thread_record() { return own_record; }

// Stopping and resuming

static void wait_for(sem_t& semaphore) {
    while (sem_wait(&semaphore) != 0) continue;
}

[[gnu::force_align_arg_pointer]] static void park(int, siginfo_t*, void* context) {
    auto* interrupted = static_cast<ucontext_t*>(context);
    const int interrupted_errno = errno;
    enter_signal_handler(interrupted);
    if (own_record && stopper && stopper != own_record) {
        own_record->interrupted_sp = interrupted->uc_mcontext.gregs[REG_ESP];
        own_record->handler_sp = to_word(__builtin_frame_address(0));
        sem_post(&acknowledged);
        wait_for(own_record->resume);
    }
    prepare_signal_return(interrupted);
    errno = interrupted_errno;
}

template <class Visit>
static void for_each_other_running_thread(const Visit& visit) {
    for (ThreadRecord* thread = live_threads; thread; thread = thread->next)
        if (thread != own_record && thread->state) visit(thread);
}

ThreadRecord* stop_other_threads() {
    registry_lock.acquire();
    stopper = own_record;
    for_each_other_running_thread([](ThreadRecord* thread) { pthread_kill(thread->handle, stop_signal); });
    for_each_other_running_thread([](ThreadRecord*) { wait_for(acknowledged); });
    return live_threads;
}

void resume_other_threads() {
    stopper = nullptr;
    for_each_other_running_thread([](ThreadRecord* thread) { sem_post(&thread->resume); });
    registry_lock.release();
}

bool has_stopped_other_threads() { return stopper == own_record; }

// The list

// Null if the host refuses the memory.
static ThreadRecord* new_record() {
    void* pages = map_pages(stack_guard_bytes + ThreadRecord::signal_stack_bytes);
    if (!pages) return nullptr;
    auto* record = new (std::nothrow) ThreadRecord;
    if (!record) {
        munmap(pages, stack_guard_bytes + ThreadRecord::signal_stack_bytes);
        return nullptr;
    }
    mprotect(pages, stack_guard_bytes, PROT_NONE);
    record->signal_stack = to_word(pages) + stack_guard_bytes;
    sem_init(&record->resume, 0, 0);
    return record;
}

// Null if there is no record to be had.
static ThreadRecord* enlist_thread(void (*run)(Object*, Word), Object* runnable) {
    const Holding holding(registry_lock);
    ThreadRecord* record = free_records;
    if (record)
        free_records = record->next;
    else if (!(record = new_record()))
        return nullptr;

    record->inherited.context = this_thread.context;
    record->inherited.current_area = this_thread.current_area;
    record->inherited.system_area = this_thread.system_area;
    record->runnable = runnable;
    record->run = run;
    record->state = nullptr;
    record->exit = nullptr;
    record->next = live_threads;
    live_threads = record;
    __atomic_add_fetch(&language_thread_count, 1, __ATOMIC_RELEASE);
    return record;
}

static void retire(ThreadRecord* record) {
    const Holding holding(registry_lock);
    if (record == own_record) {
        const stack_t none{nullptr, SS_DISABLE, 0};
        sigaltstack(&none, nullptr);
        own_record = nullptr;
    }
    ThreadRecord** link = &live_threads;
    while (*link != record) link = &(*link)->next;
    *link = record->next;
    record->next = free_records;
    free_records = record;
    __atomic_sub_fetch(&language_thread_count, 1, __ATOMIC_RELEASE);
}

// Starting and ending

static Word lowest_stack_address() {
    pthread_attr_t attributes;
    void* lowest = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    return to_word(lowest);
}

// The main thread's stack has no fixed end, or a guard of one page that a large frame steps over.
static Word guard_main_stack(Word base) {
    const Word lowest = lowest_stack_address();
    const Word bytes = lowest ? std::min(base - lowest, largest_main_stack_bytes) : thread_stack_bytes;
    const Word guard = (base - bytes + page_bytes - 1) & -page_bytes;
    if (mmap(from_word<void*>(guard), stack_guard_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
             -1, 0) == MAP_FAILED)
        host_out_of_memory();
    return guard + stack_guard_bytes;
}

static void become_language_thread(ThreadRecord* record, Word stack_base, Word stack_limit) {
    const stack_t signal_stack{from_word<void*>(record->signal_stack), 0, ThreadRecord::signal_stack_bytes};
    sigaltstack(&signal_stack, nullptr);

    const Holding holding(registry_lock);
    this_thread = record->inherited;
    this_thread.stack_base = stack_base;
    this_thread.stack_limit = stack_limit;
    own_record = record;
    record->handle = pthread_self();
    record->state = &this_thread;
}

void adopt_main_thread(void* stack_base) {
    sem_init(&acknowledged, 0, 0);
    handle_signal(stop_signal, park, SA_RESTART);
    catch_faults();
    this_thread.current_area = permanent_area;
    ThreadRecord* record = enlist_thread(nullptr, nullptr);
    if (!record) host_out_of_memory();
    become_language_thread(record, to_word(stack_base), guard_main_stack(to_word(stack_base)));
}

static void* run_thread(void* argument) {
    auto* const record = static_cast<ThreadRecord*>(argument);
    become_language_thread(record, to_word(__builtin_frame_address(0)), lowest_stack_address());
    std::jmp_buf exit;
    record->exit = &exit;
    if (!setjmp(exit)) record->run(record->runnable, to_word(record));
    retire(record);
    return nullptr;
}

static int create_thread(const pthread_attr_t& attributes, ThreadRecord* record) {
    const Holding holding(registry_lock);
    acquire_descriptor_table();
    pthread_t thread;
    const int failure = pthread_create(&thread, &attributes, run_thread, record);
    release_descriptor_table();
    return failure;
}

int start_thread(void (*run)(Object* runnable, Word record), Object* runnable) {
    probe_stack();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, thread_stack_bytes);
    pthread_attr_setguardsize(&attributes, stack_guard_bytes);

    Exception* spare_overflow = in_area(area_for_reports(), [] { return make_error_exception(nullptr); });
    ThreadRecord* record = enlist_thread(run, runnable);
    if (!record) {
        pthread_attr_destroy(&attributes);
        refuse_for_lack_of_memory();
    }
    record->inherited.spare_overflow = spare_overflow;
    const int failure = create_thread(attributes, record);
    pthread_attr_destroy(&attributes);
    if (failure) {
        retire(record);
        error("host_start_thread failed");
    }
    return __atomic_add_fetch(&last_handle, 1, __ATOMIC_RELAXED);
}

// The thread knows its own record, and so cannot be handed a wrong one. It leaves by a jump because
// pthread_exit would have to unwind through generated code.
void HThreadExit(Word) {
    if (own_record->exit) std::longjmp(*own_record->exit, 1);
    retire(own_record);
    pthread_exit(nullptr);
}

void HSleep(int seconds) {
    if (seconds <= 0) return;
    timespec remaining{seconds, 0};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) continue;
}

bool Lock::try_acquire_for(int milliseconds) {
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    const long nanoseconds = until.tv_nsec + milliseconds % 1000 * 1000000L;
    until.tv_sec += milliseconds / 1000 + nanoseconds / 1000000000L;
    until.tv_nsec = nanoseconds % 1000000000L;
    return pthread_mutex_timedlock(&mutex, &until) == 0;
}

int new_lock() { return to_word(new Lock); }
void lock(int handle) { from_word<Lock*>(handle)->acquire(); }
void unlock(int handle) { from_word<Lock*>(handle)->release(); }

}  // namespace vorn
