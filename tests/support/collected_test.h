// A fixture whose tests run in a context of their own. Its heap is collected, unlike the system context's,
// so a run under collector stress shows what they fail to keep alive.
#pragma once

#include <gtest/gtest.h>

#include "elaborate/toplevel/contexts.h"
#include "kernel/contexts.h"

namespace vorn {

class CollectedTest : public testing::Test {
    void SetUp() override { new_context(nullptr, nullptr); }
    void TearDown() override { switch_to_context(outer); }

    Context* outer = the_current_context();
};

}  // namespace vorn
