// The system clock.
#pragma once

#include "runtime/method.h"

namespace vorn {

struct Time : Object {
    int sec;
    int msec;

    METHOD(get_time, void());  // sets it to now
};

int HGetTime(Time* time);

// In milliseconds.
int time_diff(Time* later, Time* earlier);

}  // namespace vorn
