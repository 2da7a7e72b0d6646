#include "host/timers.h"

#include <semaphore.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>

#include "host/primitives.h"
#include "host/root.h"
#include "kernel/invoke.h"

namespace vorn {

namespace {

struct TimerNode {
    Word handle;  // never reused, so deleting a timer that has fired is harmless
    Root target;
    int period;
    platform::Instant last_fired = std::numeric_limits<platform::Instant>::min();
};

using TimerQueue = std::multimap<platform::Instant, TimerNode>;

}  // namespace

constinit static Lock timer_lock;

static TimerQueue& timers() {
    static auto& queue = *new TimerQueue;
    return queue;
}

// Goes before those that are due at the same time.
static void host_insert_timer(platform::Instant due, TimerNode timer) {
    timers().emplace_hint(timers().lower_bound(due), due, std::move(timer));
}

// A periodic timer that is behind catches up for this many milliseconds at a time. Otherwise one whose
// handler is slower than its period would make each run longer than the last, and shut the events out.
constexpr int longest_catching_up = 50;

static std::optional<Object*> take_due_target(platform::Instant run_start) {
    const Holding holding(timer_lock);
    const platform::Instant now = platform::now();
    const auto may_fire = [=](const TimerNode& timer) {
        return timer.last_fired < run_start || now - run_start < longest_catching_up;
    };
    const auto not_due = timers().upper_bound(run_start);
    const auto found =
        std::ranges::find_if(timers().begin(), not_due, may_fire, &TimerQueue::value_type::second);
    if (found == not_due) return std::nullopt;

    auto entry = timers().extract(found);
    TimerNode& timer = entry.mapped();
    Object* target = timer.target.object();
    timer.last_fired = now;
    if (const int period = timer.period; period > 0)
        host_insert_timer(entry.key() + period, std::move(timer));
    return target;
}

static Object* DispatchTimerEvent(Object* object) {
    const Any target = object;
    Binding* handler = object ? find_method(target.type, "timer-event-handler"_sym) : nullptr;
    return handler ? runtime_invoke_binding(handler, target.type, target).try_as<Object*>() : nullptr;
}

// What falls due meanwhile waits for the next run.
static bool run_due_timers() {
    const platform::Instant start = platform::now();
    bool fired = false;
    while (const auto target = take_due_target(start)) {
        fired = true;
        DispatchTimerEvent(*target);
    }
    return fired;
}

// Set once, as the host starts.
static const ThreadState* windows_thread;

bool is_windows_thread() { return &this_thread == windows_thread; }

// What other threads have left for the windows' thread, oldest first.
static std::deque<Root>& waiting_actions() {
    static auto& actions = *new std::deque<Root>;
    return actions;
}

void run_on_windows_thread(Proc<void()>* action) {
    if (is_windows_thread()) return (*action)();
    Root root(action);
    bool is_first = false;
    with_lock(timer_lock, [&] {
        is_first = waiting_actions().empty();
        waiting_actions().push_back(std::move(root));
    });
    if (is_first) platform::wake_event_loop();
}

void run_on_windows_thread_and_wait(Proc<void()>* action) {
    if (is_windows_thread()) return (*action)();
    sem_t done;
    sem_init(&done, 0, 0);
    run_on_windows_thread(
        closure([action, done = &done] { try_finally([=] { (*action)(); }, [=] { sem_post(done); }); }));
    while (sem_wait(&done) != 0) continue;  // a signal, such as the collector's
    sem_destroy(&done);
}

static Proc<void()>* take_waiting_action() {
    const Holding holding(timer_lock);
    if (waiting_actions().empty()) return nullptr;
    auto* action = static_cast<Proc<void()>*>(waiting_actions().front().object());
    waiting_actions().pop_front();
    return action;
}

// One that raises leaves the rest for the next run.
static bool run_waiting_actions() {
    bool ran = false;
    while (Proc<void()>* action = take_waiting_action()) {
        ran = true;
        (*action)();
    }
    return ran;
}

// Where the events are taken, what waits and the timers that are due are run as well.
bool host_run_timers() {
    const bool ran = is_windows_thread() && run_waiting_actions();
    return run_due_timers() || ran;
}

platform::Instant next_timer_due() {
    const Holding holding(timer_lock);
    if (is_windows_thread() && !waiting_actions().empty()) return platform::now();
    return timers().empty() ? platform::no_deadline : timers().begin()->first;
}

static Word add_timer(Object* target, int delay, int period) {
    static Word last_handle = 0;
    Root root(target);
    const Holding holding(timer_lock);
    host_insert_timer(platform::now() + delay, {++last_handle, std::move(root), period});
    return last_handle;
}

Word HAddTimerEvent(Object* target, int delay, int period) {
    const Word handle = add_timer(target, delay, period);
    if (!is_only_thread()) platform::wake_event_loop();
    if (delay <= 0) run_due_timers();
    return handle;
}

static void delete_first_timer(const auto& is_wanted) {
    const Holding holding(timer_lock);
    const auto found = std::ranges::find_if(timers(), is_wanted, &TimerQueue::value_type::second);
    if (found != timers().end()) timers().erase(found);
}

void HDeleteTimerEvent(Word handle) {
    delete_first_timer([=](const TimerNode& timer) { return timer.handle == handle; });
}

void HDeleteTimerFrame(Word target) {
    delete_first_timer([=](const TimerNode& timer) { return to_word(timer.target.object()) == target; });
}

bool is_timer_pending(Word handle) {
    const Holding holding(timer_lock);
    return std::ranges::any_of(timers(), [=](const auto& entry) { return entry.second.handle == handle; });
}

void declare_timers() {
    windows_thread = &this_thread;
    define<HAddTimerEvent>("HAddTimerEvent");
    define<HDeleteTimerEvent>("HDeleteTimerEvent");
    define<HDeleteTimerFrame>("HDeleteTimerFrame");
    define<DispatchTimerEvent>("DispatchTimerEvent");
}

}  // namespace vorn
