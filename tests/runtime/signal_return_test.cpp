#include <gtest/gtest.h>

#include <atomic>

#include "runtime/thread_registry.h"

namespace vorn {
namespace {

std::atomic<bool> is_over;
std::atomic<int> running, confused;

void watch_own_storage(Object*, Word) {
    const pthread_t self = pthread_self();
    pthread_t (*volatile ask_again)() = pthread_self;
    ++running;
    while (!is_over) confused += ask_again() != self;
    --running;
}

TEST(Signals, AThreadThatWasStoppedKeepsItsOwnStorage) {
    for (int threads = 1; threads <= 3; ++threads) {
        start_thread(watch_own_storage, nullptr);
        while (running < threads) sched_yield();
        for (int round = 0; round < 50 && !confused; ++round) {
            stop_other_threads();
            resume_other_threads();
        }
    }
    is_over = true;
    while (running) sched_yield();
    EXPECT_EQ(confused, 0);
}

}  // namespace
}  // namespace vorn
