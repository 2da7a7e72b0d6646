// A fixture for tests that play the user on the sandbox's X server and watch the events that come of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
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
    bool ends_within(Instant patience);

    int id_ = -1;
    int status_ = -1;
};

// The command that runs this test program again, as it is being run, on the tests that match a filter,
// disabled ones too. A fresh process is what a test needs when this one's state would spoil it.
std::string this_program(const std::string& filter);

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

    // Pumps events until the condition holds; fails the test if it never does. `where` is the caller, for
    // the message.
    void pump_until(const std::function<bool()>& condition,
                    std::source_location where = std::source_location::current()) {
        pump_until(condition, "a condition", where);
    }

    // Takes the first such event, and all before it, out of `events`.
    Event expect(Kind kind, const Window& window,
                 std::source_location where = std::source_location::current());
    bool has_seen(Kind kind) const;

    // These pump events while the command runs, and afterwards take in all that it has caused.
    int run(const std::string& command, std::source_location where = std::source_location::current());
    void user(const std::string& xdotool_arguments,
              std::source_location where = std::source_location::current());

    void show(Window& window, Rect area, std::source_location where = std::source_location::current());

private:
    void pump_until(const std::function<bool()>& condition, const std::string& awaited,
                    std::source_location where);
};

}  // namespace platform
