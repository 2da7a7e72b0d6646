#include "kernel/clock.h"

#include <ctime>

#include "runtime/runtime.h"

namespace vorn {

int HGetTime(Time* time) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    time->sec = now.tv_sec;
    time->msec = now.tv_nsec / 1'000'000;
    return to_word(time);
}

static void get_time(Time* self) { HGetTime(self); }

int time_diff(Time* later, Time* earlier) {
    return (later->sec - earlier->sec) * 1000 + (later->msec - earlier->msec);
}

void declare_clock() {
    Class<"Time", Time>(BA_PUBLIC)
        .field("sec", &Time::sec, BA_PUBLIC)
        .field("msec", &Time::msec, BA_PUBLIC)
        .method<&Time::get_time, get_time>("get-time", BA_PUBLIC);
    define<HGetTime>("HGetTime");
    define<time_diff>("time-diff", BA_PUBLIC);
}

}  // namespace vorn
