// The clipboard, and drag and drop.

#include <fstream>

#include "platform/clipboard.h"
#include "platform/drag.h"
#include "platform/files.h"
#include "tests/platform/desktop.h"

namespace platform {
namespace {

using Clipboard = Desktop;

TEST_F(Clipboard, TextGoesBothWaysInAnySize) {
    std::string file = scratch_folder() / "text";
    for (int repeats : {1, 200000}) {
        std::string text, utf8;
        for (int i = 0; i < repeats; i++) {
            text += "caf\xe9 \x80\n";
            utf8 += "café €\n";
        }
        set_clipboard_text(text);
        EXPECT_TRUE(clipboard_text() == text);
        run("xclip -selection clipboard -out >" + file);
        EXPECT_TRUE(read_file(file) == utf8);

        std::ofstream(file, std::ios::app) << "λ";
        Process owner("exec xclip -selection clipboard -quiet -in " + file + " 2>/dev/null");
        pump_until([&] { return clipboard_text() != text; });
        EXPECT_TRUE(clipboard_has_text());
        EXPECT_TRUE(clipboard_text() == text + "?");
    }
    pump_until([] { return !clipboard_has_text(); });
    EXPECT_EQ(clipboard_text(), std::nullopt);
}

class Dragging : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        show(source, {100, 100, 200, 200});
        show(target, {300, 100, 400, 200});
        handler = [this](const Event& event) {
            if (event.kind == Kind::dropped) {
                offer = drag_offer(event.window);
                text = dragged_text(event.window);
            }
            if (event.effects) answer_drag(event, event.window == target.id() ? answer : drop_effect::none);
        };
    }

    unsigned drag(const std::string& gesture) {
        user("mousemove 150 150 mousedown 1");
        events.clear();
        Drag drag(drop_effect::copy | drop_effect::move, true, "dragged");
        user(gesture);
        pump_until([&] { return drag.finished(); });
        EXPECT_FALSE(has_seen(Kind::button_up));
        return drag.effect();
    }

    Window source{WindowKind::standard};
    Window target{WindowKind::standard};
    unsigned answer = drop_effect::move;
    std::optional<DragOffer> offer;
    std::optional<std::string> text;
};

TEST_F(Dragging, ADropArrivesInAnotherWindow) {
    EXPECT_EQ(drag("mousemove 310 120 mousemove 320 130 mouseup 1"), drop_effect::move);
    EXPECT_EQ(expect(Kind::drag_entered, target).effects, 3u);
    EXPECT_EQ(expect(Kind::dropped, target).position, (Point{20, 30}));
    EXPECT_TRUE(offer.value().has_object);
    EXPECT_EQ(text, "dragged");
    EXPECT_FALSE(drag_offer(target.id()));
}

TEST_F(Dragging, EscapeRefusalAndTheDesktopDropNothing) {
    EXPECT_EQ(drag("mousemove 310 120 key Escape"), drop_effect::none);
    expect(Kind::drag_left, target);
    user("mouseup 1");

    EXPECT_EQ(drag("mousemove 600 600 mouseup 1"), drop_effect::none);

    answer = drop_effect::link;  // which the source does not allow
    EXPECT_EQ(drag("mousemove 310 120 mouseup 1"), drop_effect::none);
    expect(Kind::drag_left, target);
    EXPECT_FALSE(offer);

    EXPECT_TRUE(Drag(drop_effect::copy, true, "no button is down").finished());
}

using OtherProcess = Desktop;

// The second half of the test below.
TEST_F(OtherProcess, DISABLED_DragsText) {
    Window window(WindowKind::standard);
    show(window, {500, 100, 600, 200});
    user("mousemove 550 150 mousedown 1");
    Drag drag(drop_effect::copy | drop_effect::move, true, "from \xe0 far");
    user("mousemove 310 120 mousemove 340 150 mouseup 1");
    pump_until([&] { return drag.finished(); });
    EXPECT_EQ(drag.effect(), drop_effect::move);
}

TEST_F(Dragging, TextButNoObjectComesFromAnotherProcess) {
    EXPECT_EQ(run(this_program("OtherProcess.DISABLED_DragsText")), 0);
    EXPECT_EQ(expect(Kind::dropped, target).position, (Point{40, 50}));
    EXPECT_FALSE(offer.value().has_object);
    EXPECT_EQ(text, "from \xe0 far");
}

}  // namespace
}  // namespace platform
