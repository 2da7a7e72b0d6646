#include "tests/platform/desktop.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/x11/connection.h"

namespace platform {
namespace {

// A test that runs this long has hung. It is ended with a word of what it waited for, rather than leaving
// the whole suite to run into its time limit.
constexpr unsigned watchdog_seconds = 60;

// All that the watchdog tells and ends, made ready beforehand: a signal handler can only write and kill.
struct WatchdogState {
    char test[512] = "";
    std::atomic<const char*> awaited = nullptr;
    std::array<std::atomic<pid_t>, 16> children{};
};

WatchdogState& watchdog() {
    static WatchdogState state;
    return state;
}

void write_out(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

void on_hang(int) {
    write_out(watchdog().test);
    const char* awaited = watchdog().awaited;
    write_out(awaited ? awaited : "nothing that the fixture knows of");
    write_out("\n");
    for (auto& child : watchdog().children)
        if (pid_t id = child; id > 0) kill(id, SIGKILL);
    _exit(1);
}

class Watchdog : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        std::snprintf(watchdog().test, sizeof watchdog().test, "%s: %s.%s has run for %u s, waiting for ",
                      program_invocation_short_name, test.test_suite_name(), test.name(), watchdog_seconds);
        signal(SIGALRM, on_hang);
        alarm(watchdog_seconds);
    }

    void OnTestEnd(const testing::TestInfo&) override { alarm(0); }
};

// The watchdog never returns from its signal and starts no thread, so it leaves the tests' own signals and
// threads as they would be without it. A test that takes SIGALRM for itself does without the watchdog.
const bool watchdog_is_on = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    return true;
}();

// Tells the watchdog, while it lasts, what the test is waiting for.
class Waiting {
public:
    Waiting(const std::string& awaited, std::source_location where)
        : text_(awaited + " (" + std::filesystem::path(where.file_name()).filename().string() + ":" +
                std::to_string(where.line()) + ")"),
          outer_(watchdog().awaited.exchange(text_.c_str())) {}
    ~Waiting() { watchdog().awaited = outer_; }
    Waiting(const Waiting&) = delete;

    const std::string& text() const { return text_; }

private:
    std::string text_;
    const char* outer_;
};

void watch_child(pid_t id, pid_t replaced) {
    for (auto& child : watchdog().children)
        if (pid_t expected = replaced; child.compare_exchange_strong(expected, id)) return;
}

}  // namespace

Process::Process(const std::string& command) {
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    EXPECT_EQ(posix_spawnp(&id_, "sh", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
    if (id_ > 0) watch_child(id_, 0);
}

// A program may ignore the request to end.
Process::~Process() {
    if (!has_ended()) {
        kill(id_, SIGTERM);
        if (!ends_within(5000)) {
            kill(id_, SIGKILL);
            waitpid(id_, &status_, 0);
        }
    }
    if (id_ > 0) watch_child(0, id_);
}

bool Process::has_ended() { return status_ != -1 || id_ <= 0 || waitpid(id_, &status_, WNOHANG) != 0; }

bool Process::ends_within(Instant patience) {
    int handle = pidfd_open(id_, 0);
    if (handle >= 0) {
        pollfd ending{handle, POLLIN, 0};
        while (poll(&ending, 1, int(patience)) < 0 && errno == EINTR) continue;
        close(handle);
    }
    return has_ended();
}

std::string this_program(const std::string& filter) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    return "/lib/ld-linux.so.2 --version >/dev/null 2>&1 || emulator=qemu-i386; exec $emulator " + self +
           " --gtest_also_run_disabled_tests --gtest_filter='" + filter + "' >/dev/null";
}

std::filesystem::path scratch_folder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test->name() + std::to_string(test->result()->start_timestamp());
    auto folder = std::filesystem::path(std::getenv("HOME")) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

Color screen_pixel(Point position) {
    DisplayLock lock;
    XImage* image = XGetImage(display(), root_window(), position.x, position.y, 1, 1, AllPlanes, ZPixmap);
    Color color = XGetPixel(image, 0, 0) & white;
    XDestroyImage(image);
    return color;
}

void PrintTo(Point point, std::ostream* out) { *out << point.x << "," << point.y; }

void PrintTo(Rect rect, std::ostream* out) {
    *out << rect.left << "," << rect.top << " to " << rect.right << "," << rect.bottom;
}

void Desktop::SetUp() {
    user("mouseup 1 mouseup 3 mousemove 1200 1000");
    events.clear();
}

void Desktop::pump_until(const std::function<bool()>& condition, const std::string& awaited,
                         std::source_location where) {
    Waiting waiting(awaited, where);
    constexpr Instant patience = 30000;
    for (Instant limit = now() + patience; !condition();) {
        if (now() > limit) throw std::runtime_error("waited in vain for " + waiting.text());
        if (auto event = next_event(now() + 5)) {
            handler(*event);
            events.push_back(*event);
        }
    }
}

Event Desktop::expect(Kind kind, const Window& window, std::source_location where) {
    auto find = [&] {
        return std::ranges::find_if(
            events, [&](const Event& event) { return event.kind == kind && event.window == window.id(); });
    };
    pump_until([&] { return find() != events.end(); },
               "event " + std::to_string(int(kind)) + " of window " + std::to_string(window.id()), where);
    Event event = *find();
    events.erase(events.begin(), find() + 1);
    return event;
}

bool Desktop::has_seen(Kind kind) const { return std::ranges::count(events, kind, &Event::kind) > 0; }

int Desktop::run(const std::string& command, std::source_location where) {
    Process process(command);
    pump_until([&] { return process.has_ended(); }, "`" + command + "` to end", where);
    {
        DisplayLock lock;
        XSync(display(), False);
    }
    while (auto event = next_event(no_waiting)) {
        handler(*event);
        events.push_back(*event);
    }
    return process.status();
}

void Desktop::user(const std::string& xdotool_arguments, std::source_location where) {
    ASSERT_EQ(run("xdotool " + xdotool_arguments, where), 0);
}

void Desktop::show(Window& window, Rect area, std::source_location where) {
    window.place(area.origin(), area.size());
    window.show();
    expect(Kind::paint, window, where);
}

}  // namespace platform
