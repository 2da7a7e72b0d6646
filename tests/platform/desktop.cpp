#include "tests/platform/desktop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/x11/connection.h"

namespace platform {

Process::Process(const std::string& command) {
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    EXPECT_EQ(posix_spawnp(&id_, "sh", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
}

Process::~Process() {
    if (has_ended()) return;
    kill(id_, SIGTERM);
    waitpid(id_, nullptr, 0);
}

bool Process::has_ended() { return status_ != -1 || waitpid(id_, &status_, WNOHANG) != 0; }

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

void Desktop::pump_until(const std::function<bool()>& condition) {
    constexpr Instant patience = 30000;
    for (Instant limit = now() + patience; !condition();) {
        if (now() > limit) throw std::runtime_error("waited in vain");
        if (auto event = next_event(now() + 5)) {
            handler(*event);
            events.push_back(*event);
        }
    }
}

Event Desktop::expect(Kind kind, const Window& window) {
    auto find = [&] {
        return std::ranges::find_if(
            events, [&](const Event& event) { return event.kind == kind && event.window == window.id(); });
    };
    pump_until([&] { return find() != events.end(); });
    Event event = *find();
    events.erase(events.begin(), find() + 1);
    return event;
}

bool Desktop::has_seen(Kind kind) const { return std::ranges::count(events, kind, &Event::kind) > 0; }

int Desktop::run(const std::string& command) {
    Process process(command);
    pump_until([&] { return process.has_ended(); });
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

void Desktop::user(const std::string& xdotool_arguments) {
    ASSERT_EQ(run("xdotool " + xdotool_arguments), 0);
}

void Desktop::show(Window& window, Rect area) {
    window.place(area.origin(), area.size());
    window.show();
    expect(Kind::paint, window);
}

}  // namespace platform
