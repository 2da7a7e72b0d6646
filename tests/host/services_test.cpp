#include <thread>

#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/env.h"
#include "host/primitives.h"
#include "kernel/invoke.h"
#include "runtime/collector.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/scratch_folder.h"

namespace vorn {
namespace {

using HostServices = CollectedTest;

struct Alarm : Object {
    int letter;

    INIT(int letter);
    METHOD(ring, void());
};

std::string rung;

void init_alarm(Alarm* self, int letter) { self->letter = letter; }

void ring(Alarm* self) {
    constexpr char slow = 's';
    rung += static_cast<char>(self->letter);
    if (self->letter == slow) std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TEST_F(HostServices, TimersFireInOrderAndKeepTheirTargets) {
    with_value(this_thread.system_area, permanent_area, [] {
        Class<"TestAlarm", Alarm>()
            .field("letter", &Alarm::letter)
            .init<init_alarm>()
            .method<&Alarm::ring, ring>("timer-event-handler");
    });
    const Word fired = HAddTimerEvent(make<Alarm>('a'), 0, -5);
    EXPECT_EQ(rung, "a");

    HAddTimerEvent(make<Alarm>('d'), 600, 0);
    HAddTimerEvent(make<Alarm>('b'), 1, 0);
    HDeleteTimerEvent(HAddTimerEvent(make<Alarm>('x'), 300, 0));
    HDeleteTimerEvent(fired);
    gc();
    while (rung.size() < 3) HDispatchWindowEvent();

    const Word periodic = HAddTimerEvent(make<Alarm>('p'), 1, 1);
    while (rung.size() < 6) HDispatchWindowEvent();
    HDeleteTimerEvent(periodic);
    EXPECT_EQ(rung.substr(0, 6), "abdppp");

    // One that cannot keep up with its period leaves room for events, and for the other timers.
    rung.clear();
    const Word slow = HAddTimerEvent(make<Alarm>('s'), -20, 1);
    HAddTimerEvent(make<Alarm>('z'), 0, 0);
    HDeleteTimerEvent(slow);
    EXPECT_EQ(rung, "ssz");
}

TEST_F(HostServices, TheRegistryKeepsWhatItIsGiven) {
    HAddToRegistry("App/../../Main"_text, "1 2 3 4"_text, true);
    EXPECT_EQ(HGetFromRegistry("App/../../Main"_text)->view(), "1 2 3 4");
    EXPECT_EQ(HGetFromRegistry("Main"_text), nullptr);
    EXPECT_EQ(HGetFromRegistry(""_text), nullptr);
}

Any primitive(const char* name, const auto&... arguments) {
    return call(lookup_binding(vorn_env->bindings, intern(name))->value(), arguments...);
}

TEST_F(HostServices, AControlsPropertiesAreSetAndRead) {
    const ScratchFolder data;
    data.write("vorn/controls", "Test.Gauge " VORN_FIXTURE_DIR
                                "/gauge_control.so\n"
                                "Test.TwoSources " VORN_FIXTURE_DIR "/gauge_control.so\n");
    setenv("XDG_DATA_HOME", data.path("").c_str(), true);
    EXPECT_EQ(primitive("HGetProxyObject", "Test.Unknown"), Any(0));
    EXPECT_EQ(primitive("HGetProxyObject", "Test.TwoSources"), Any(0));

    const Any gauge = primitive("HGetProxyObject", "Test.Gauge");
    const auto get = [&](const char* name) { return primitive("HGetObjectProperty", gauge, name); };
    const auto set = [&](const char* name, Any value) {
        primitive("HSetObjectProperty", gauge, name, value);
    };
    EXPECT_EQ(get("Value"), Any(50));
    set("value", "72");
    set("Caption", 5);
    EXPECT_EQ(get("Value"), Any(72));
    EXPECT_EQ(get("Caption").as<Text*>()->view(), "5");
    EXPECT_EQ(get("Step"), Any(-1));
    EXPECT_EQ(get("Limit"), Any(65535));
    EXPECT_EQ(get("Ratio"), Any(0.5F));

    const auto message = [](const auto& attempt) {
        return error_of(attempt).substr(std::size("Runtime Error:"));
    };
    EXPECT_EQ(message([&] { set("Size", 1); }), "No property Size defined in this object\n");
    EXPECT_EQ(message([&] { set("Value", "many"); }),
              "Could not coerce argument for property Value in Test.Gauge\n");
    EXPECT_EQ(message([&] { set("Serial", 1); }), "Failed to put property Serial.\n");
    EXPECT_EQ(message([&] { get("Ghost"); }), "Failed to get dispatch id for Ghost\n");
    EXPECT_EQ(message([&] { get("Password"); }), "Failed to get property Password for Test.Gauge\n");
    EXPECT_EQ(message([&] { get("History"); }), "Variant arrays are not yet supported in Vorn\n");
    EXPECT_EQ(message([&] { get("Precise"); }),
              "Attempted to convert Ole variant VT_R8 to Vorn, which is not supported\n");
    primitive("HCloseProxyObject", gauge);
    EXPECT_EQ(message([&] { primitive("HCloseProxyObject", gauge); }),
              "Attempt to remove non-existent ActiveXProxy\n");
}

}  // namespace
}  // namespace vorn
