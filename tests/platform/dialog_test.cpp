#include <fstream>

#include "platform/file_dialog.h"
#include "platform/print_dialog.h"
#include "tests/platform/desktop.h"

namespace platform {
namespace {

class Dialogs : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        create_directories(folder / "inner");
        for (const char* name : {"a.txt", "b.vorn", "inner/λ.vorn"}) std::ofstream(folder / name) << "kept";
    }

    std::optional<std::string> ask(bool saving, std::initializer_list<const char*> actions) {
        FileDialog dialog({saving, "", folder, {{"Vorn", "*.x; *.VORN"}, {"All", "*.*"}}});
        run("true");
        for (const char* action : actions) {
            EXPECT_FALSE(dialog.finished()) << "before " << action;
            user(action);
        }
        pump_until([&] { return dialog.finished(); });
        return dialog.path();
    }

    std::filesystem::path folder = scratch_folder();
};

TEST_F(Dialogs, OpeningWantsAFileThatExists) {
    EXPECT_EQ(ask(false, {"type missing", "key Return", "key Escape"}), std::nullopt);
    EXPECT_EQ(ask(false, {"type inner/../a.tt", "key Left x Return"}), folder / "a.txt");
    EXPECT_EQ(ask(false, {"key shift+Tab Down Down Return"}), folder / "b.vorn");
    EXPECT_EQ(ask(false, {"key Tab space Down Return", "key shift+Tab shift+Tab Down Down Return"}),
              folder / "a.txt");
    const char* double_click_first_row = "mousemove 500 362 click --repeat 2 --delay 1 1";
    EXPECT_EQ(ask(false, {double_click_first_row, double_click_first_row}), folder / "inner/λ.vorn");
}

TEST_F(Dialogs, SavingAsksBeforeItNamesAnExistingFile) {
    EXPECT_EQ(ask(true, {"type new", "key Return"}), folder / "new");
    EXPECT_EQ(ask(true, {"type a.txt", "key Return", "key Return", "key Escape"}), std::nullopt);
    EXPECT_EQ(ask(true, {"type a.txt", "key Return", "key Tab Return"}), folder / "a.txt");
}

TEST_F(Dialogs, OtherWindowsPaintButGetNoInput) {
    Window window(WindowKind::standard);
    show(window, {0, 0, 1000, 800});
    PrintDialog dialog;
    window.invalidate({0, 0, 5, 5});
    user("mousemove 10 10 click 1 key a");
    EXPECT_TRUE(has_seen(Kind::paint));
    EXPECT_FALSE(has_seen(Kind::button_down) || has_seen(Kind::key_down));

    user("key ctrl+a type '~/out.pdf'");
    user("key Tab Right Return");
    pump_until([&] { return dialog.finished(); });
    EXPECT_EQ(dialog.settings().value().file, folder.parent_path() / "out.pdf");
    EXPECT_TRUE(dialog.settings().value().landscape);
}

}  // namespace
}  // namespace platform
