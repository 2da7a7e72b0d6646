// For tests of what the system refuses.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace vorn {

// The message of the error that the body raises, or "no error".
std::string error_of(void (*run)(const void*), const void* body);

template <class Body>
std::string error_of(const Body& body) {
    return error_of([](const void* erased) { (*static_cast<const Body*>(erased))(); }, &body);
}

}  // namespace vorn
