// For tests that feed the system damaged input. They are short as a rule; VORN_FUZZ_ROUNDS sets their length.
#pragma once

#include <cstdlib>
#include <random>
#include <string>

#include "runtime/errors.h"

namespace vorn {

inline int fuzz_rounds(int usual) {
    const char* setting = std::getenv("VORN_FUZZ_ROUNDS");
    return setting ? std::atoi(setting) : usual;
}

// With a few bytes changed, half of the time among the first ones, and now and then cut short.
std::string damaged(std::string bytes, std::size_t header_size, std::mt19937& random);

// Runs it with its messages discarded. Answers where it faulted, or nothing if it returned or raised an
// error.
std::string fault_in(Proc<void()>* attempt);

}  // namespace vorn
