#include <signal.h>
#include <unistd.h>

#include <thread>

#include "tests/platform/desktop.h"

namespace platform {
namespace {

using Windows = Desktop;

TEST_F(Windows, DamageIsGatheredAndOnlyItsBoxChanges) {
    Window window(WindowKind::standard);
    show(window, {100, 100, 300, 200});
    window.present(Surface({0, 0, 200, 100}, white));

    suspend_painting(true);
    window.invalidate({10, 10, 20, 20});
    window.invalidate({15, 15, 30, 500});
    EXPECT_EQ(run("true"), 0);
    EXPECT_FALSE(has_seen(Kind::paint));
    suspend_painting(false);

    Rect damage = expect(Kind::paint, window).damage;
    EXPECT_EQ(damage, (Rect{10, 10, 30, 100}));
    window.present(Surface(damage, 0x123456));
    EXPECT_EQ(screen_pixel({110, 110}), 0x123456u);
    EXPECT_EQ(screen_pixel({130, 110}), white);

    window.set_xor_clip(std::nullopt, {50, 0, 60, 100});
    window.xor_line({40, 5}, {70, 5});
    EXPECT_EQ(screen_pixel({140, 105}), black);
    EXPECT_EQ(screen_pixel({155, 105}), white);
    EXPECT_EQ(screen_pixel({170, 105}), white);
    window.xor_rect({40, 5, 70, 6});
    EXPECT_EQ(screen_pixel({140, 105}), white);
}

TEST_F(Windows, OnlyChangesFromOutsideAreReported) {
    Window window(WindowKind::standard);
    Window child(WindowKind::child, &window);
    window.set_title("Placed");
    child.place({5, 6}, {20, 20});
    show(window, {10, 20, 310, 220});
    window.place({30, 40}, {100, 100});
    window.resize({120, 0});
    window.resize({120, 80});
    EXPECT_EQ(window.geometry().client, (Rect{30, 40, 150, 120}));
    EXPECT_EQ(top_level_window_at({35, 45}), window.id());
    EXPECT_EQ(top_level_window_at({15, 25}), 0u);
    run("true");
    EXPECT_FALSE(has_seen(Kind::moved) || has_seen(Kind::resized));

    user("search --name Placed windowmove 200 300");
    expect(Kind::moved, window);
    EXPECT_EQ(child.geometry().client.origin(), (Point{205, 306}));
    user("search --name Placed windowsize 64 48");
    expect(Kind::resized, window);
    EXPECT_EQ(window.geometry().client, (Rect{200, 300, 264, 348}));
    user("search --name Placed windowclose");
    expect(Kind::destroyed, window);
}

TEST_F(Windows, TheLeftButtonCapturesThePointer) {
    Window window(WindowKind::standard);
    show(window, {100, 100, 200, 200});
    user("mousemove 110 120 keydown Shift mousedown 1 keyup Shift");
    Event press = expect(Kind::button_down, window);
    EXPECT_EQ(press.position, (Point{10, 20}));
    EXPECT_TRUE(press.state.left && press.state.shift && pointer_is_captured());

    user("mousemove 50 400");
    EXPECT_FALSE(has_seen(Kind::pointer_left));
    EXPECT_EQ(expect(Kind::pointer_moved, window).position, (Point{-50, 300}));
    user("mouseup 1");
    EXPECT_FALSE(expect(Kind::button_up, window).state.left);
    EXPECT_EQ(expect(Kind::pointer_left, window).screen_position, (Point{50, 400}));

    user("mousemove 110 120 mousedown 3");
    EXPECT_EQ(expect(Kind::button_down, window).button, Button::right);
    user("mousemove 50 400 mouseup 3");
    EXPECT_FALSE(has_seen(Kind::button_up));
}

TEST_F(Windows, AWindowOpenedDuringAPressGetsTheRelease) {
    Window window(WindowKind::standard);
    show(window, {100, 100, 200, 200});
    // In the second round the whole gesture is over before the press has been looked at.
    for (bool hasty : {false, true}) {
        const char* rest = " mousemove 150 250 mouseup 1";
        ASSERT_EQ(
            std::system((std::string("xdotool mousemove 150 150 mousedown 1") + (hasty ? rest : "")).c_str()),
            0);
        expect(Kind::button_down, window);
        Window menu(WindowKind::popup, &window);
        menu.place({100, 200}, {100, 100});
        menu.show();
        if (!hasty) user(rest);
        EXPECT_EQ(expect(Kind::button_up, menu).position, (Point{50, 50}));
    }
}

TEST_F(Windows, KeysHaveNumbersAndCharacters) {
    Window window(WindowKind::standard);
    window.raise();
    show(window, {100, 100, 200, 200});
    struct {
        const char* keys;
        int key;
        int character;
    } cases[] = {
        {"a", 'A', 'a'},
        {"shift+a", 'A', 'A'},
        {"ctrl+c", 'C', 3},
        {"alt+x", 'X', 'x'},
        {"shift+1", '1', '!'},
        {"ctrl+1", '1', '1'},
        {"F5", key::f1 + 4, -1},
        {"Return", key::enter, '\r'},
        {"shift+Tab", key::tab, '\t'},
        {"Left", key::left, -1},
        {"Delete", key::del, 127},
        {"semicolon", key::semicolon, ';'},
        {"Caps_Lock 38 Caps_Lock", 'A', 'A'},
        {"Caps_Lock 10 Caps_Lock", '1', '1'},
    };
    for (auto [keys, key, character] : cases) {
        user(std::string("key ") + keys);
        Event event = expect(Kind::key_down, window);
        while (event.key >= key::shift && event.key <= key::caps_lock) event = expect(Kind::key_down, window);
        EXPECT_EQ(event.key, key) << keys;
        EXPECT_EQ(event.character, character) << keys;
        events.clear();
    }
    user("key Control_L");
    EXPECT_TRUE(expect(Kind::key_down, window).state.control);
    EXPECT_FALSE(expect(Kind::key_up, window).state.control);
}

TEST_F(Windows, FocusFollowsClicksAndRaisedPopUps) {
    Window first(WindowKind::standard);
    Window second(WindowKind::standard);
    first.place({100, 100}, {100, 100});
    first.show();
    expect(Kind::focus_gained, first);
    show(second, {300, 100, 400, 200});
    user("mousemove 350 150 click 1");
    expect(Kind::focus_lost, first);
    expect(Kind::focus_gained, second);
    {
        Window menu(WindowKind::popup, &second);
        show(menu, {300, 200, 400, 300});
        menu.raise();
        user("key a");
        expect(Kind::focus_gained, menu);
        expect(Kind::key_down, menu);
    }
    expect(Kind::focus_gained, second);
    second.hide();
    expect(Kind::focus_gained, first);
}

TEST_F(Windows, AFramedChildIsMovedSizedAndClosedByItsFrame) {
    Window window(WindowKind::standard);
    Window child(WindowKind::framed_child, &window);
    show(window, {100, 100, 500, 400});
    show(child, {10, 10, 110, 60});
    user("mousemove 130 120 mousedown 1 mousemove 150 150 mouseup 1");
    expect(Kind::moved, child);
    EXPECT_EQ(child.geometry().outer, (Rect{130, 140, 238, 218}));
    user("mousemove 237 217 mousedown 1 mousemove 257 227 mouseup 1");
    expect(Kind::resized, child);
    EXPECT_EQ(child.geometry().client.size(), (Size{120, 60}));
    user("mousemove 245 153 click 1");
    expect(Kind::close_requested, child);
}

TEST_F(Windows, AWindowManagersFrameIsAccountedFor) {
    if (run("command -v openbox >/dev/null")) GTEST_SKIP() << "needs openbox";
    auto ready = scratch_folder() / "ready";
    Process manager("exec openbox --startup 'touch " + ready.string() + "' >/dev/null 2>&1");
    pump_until([&] { return exists(ready); });

    Window window(WindowKind::standard);
    window.place({110, 120}, {300, 200});
    window.show();
    expect(Kind::focus_gained, window);
    pump_until([&] { return window.geometry().client.top > 120; });
    WindowGeometry geometry = window.geometry();
    EXPECT_EQ(geometry.outer.origin(), (Point{110, 120}));
    EXPECT_EQ(geometry.client.size(), (Size{300, 200}));
    pump_until([&] { return top_level_window_at({200, 125}) == window.id(); });

    window.move({400, 300});
    geometry = window.geometry();
    pump_until([&] { return top_level_window_at({650, 450}) == window.id(); });
    user("mousemove 500 400 click 1");
    EXPECT_EQ(expect(Kind::button_down, window).position, (Point{500, 400} - geometry.client.origin()));
    EXPECT_EQ(window.geometry(), geometry);
    user("key alt+F4");
    expect(Kind::close_requested, window);
}

TEST_F(Windows, OtherThreadsCanEndTheWait) {
    Window window(WindowKind::standard);
    show(window, {100, 100, 200, 200});
    run("true");
    // A lost wake-up fails the test rather than hanging it.
    Instant limit = now() + 30000;
    std::jthread([&] { wake_event_loop(); }).join();
    while (next_event(limit)) continue;
    EXPECT_LT(now(), limit);

    std::jthread painter([&] { window.invalidate({1, 2, 3, 4}); });
    EXPECT_EQ(next_event(now() + 30000).value().damage, (Rect{1, 2, 3, 4}));
}

// The second half of the test below.
TEST_F(Windows, DISABLED_WaitsThroughSignals) {
    while (next_event(now() + 1)) continue;
    signal(SIGALRM, [](int) {});
    ualarm(2000, 2000);
    Instant deadline = now() + 100;
    next_event(deadline);
    ualarm(0, 0);
    EXPECT_GE(now(), deadline);
}

// In a fresh process, not a fork of this one. qemu-i386 keeps one descriptor table for a whole process, and
// a fork inherits it: a thread that returns from a signal goes on with the thread-local storage of whichever
// thread was started last, even one that has ended. The display's lock then takes its own thread for
// another, and waits for itself. A fresh process has started no other thread.
TEST_F(Windows, SignalsDoNotEndTheWait) {
    EXPECT_EQ(run(this_program("Windows.DISABLED_WaitsThroughSignals")), 0);
}

}  // namespace
}  // namespace platform
