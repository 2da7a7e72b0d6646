#include <gtest/gtest.h>

#include "boxes/start_up.h"
#include "runtime/errors.h"

int main(int count, char** words) {
    testing::InitGoogleTest(&count, words);
    vorn::start_system(__builtin_frame_address(0));
    vorn::error_reporting.debugger_on = false;
    vorn::HExit(RUN_ALL_TESTS());
}
