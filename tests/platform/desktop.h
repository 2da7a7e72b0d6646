// A fixture for tests that play the user on the sandbox's X server and watch the events that come of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

namespace platform {

using Kind = Event::Kind;

// A shell command that runs beside the test, and is ended with it.
class Process {
public:
    explicit Process(const std::string& command);
    ~Process();

    bool has_ended();
    int status() const { return status_; }

private:
    int id_;
    int status_ = -1;
};

// An empty folder of the running test's own.
std::filesystem::path scratch_folder();

Color screen_pixel(Point position);

void PrintTo(Point point, std::ostream* out);
void PrintTo(Rect rect, std::ostream* out);

class Desktop : public testing::Test {
protected:
    void SetUp() override;

    // Sees every event before it is put into `events`.
    std::function<void(const Event&)> handler = [](const Event&) {};
    std::vector<Event> events;

    // Pumps events until the condition holds; fails the test if it never does.
    void pump_until(const std::function<bool()>& condition);

    // Takes the first such event, and all before it, out of `events`.
    Event expect(Kind kind, const Window& window);
    bool has_seen(Kind kind) const;

    // These pump events while the command runs, and afterwards take in all that it has caused.
    int run(const std::string& command);
    void user(const std::string& xdotool_arguments);

    void show(Window& window, Rect area);
};

}  // namespace platform
