// Going on after an error.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// An error is reported as usual and ends the body, and the answer is false. Whatever else is thrown passes
// on.
template <class Body>
bool ignoring_exceptions(const Body& body) {
    Any thrown;
    if (run_protected([&] { body(); }, thrown)) return true;
    if (!thrown.is<Exception*>()) throw_value(thrown);
    return false;
}

}  // namespace vorn
