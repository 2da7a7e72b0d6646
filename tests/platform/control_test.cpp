#include "platform/control.h"

#include <fstream>

#include "tests/platform/desktop.h"

namespace platform {
namespace {

using enum VariantType;

TEST(Control, TheClassDirectoryLeadsToALibrary) {
    constexpr char library[] = VORN_FIXTURE_DIR "/gauge_control.so";
    create_directories(scratch_folder() / "vorn");
    setenv("XDG_DATA_HOME", scratch_folder().c_str(), true);
    std::ofstream(scratch_folder() / "vorn/controls")
        << "Test.Gauge  " << library << "\nTest.Declines " << library
        << "\nTest.Missing gone.so\nTest.Junk controls\n";

    EXPECT_FALSE(ControlClass::find(library));
    EXPECT_FALSE(ControlClass::find("Test.Missing").value().is_installed());
    EXPECT_TRUE(ControlClass::find("Test.Junk").value().is_installed());
    EXPECT_FALSE(ControlClass::find("Test.Junk").value().create());
    EXPECT_FALSE(ControlClass::find("Test.Declines").value().create());

    auto gauge = ControlClass::find("test.gauge").value().create();
    ASSERT_TRUE(gauge);
    Dispatch& dispatch = *gauge->dispatch();
    int caption = dispatch.find_member("caption").value();
    EXPECT_TRUE(dispatch.put(caption, Invocation::put, Variant::of_text("Fuel")));
    EXPECT_EQ(dispatch.get(caption).value().text, "Fuel");
}

TEST(Variant, CoercionKeepsTheValueOrFails) {
    struct {
        Variant from;
        VariantType to;
        std::optional<std::string> printed;
    } cases[] = {
        {Variant::of_text(" 42 "), int16, "42"},
        {Variant::of_text("42x"), int32, std::nullopt},
        {Variant::of_text("True"), boolean, "-1"},
        {Variant::of_integer(32768), int16, std::nullopt},
        {Variant::of_integer(-1), uint32, std::nullopt},
        {Variant::of_integer(5), boolean, "-1"},
        {Variant::of_real(2.5), int32, "2"},
        {Variant::of_real(0.1f), string, "0.1"},
        {Variant::of_text("1e60"), float32, std::nullopt},
        {Variant{nothing}, int32, std::nullopt},
    };
    for (const auto& [from, to, printed] : cases) {
        auto result = coerce(from, to);
        EXPECT_EQ(result ? std::optional(coerce(*result, string).value().text) : std::nullopt, printed);
        EXPECT_TRUE(!result || result->type == to);
    }
}

}  // namespace
}  // namespace platform
