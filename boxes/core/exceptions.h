// Going on after an error.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// An error is reported as usual and ends the body. Whatever else is thrown passes on.
template <class Body>
void ignoring_exceptions(const Body& body) {
    try_catch([&] { body(); },
              [](Any thrown) {
                  if (!thrown.is<Exception*>()) throw_value(thrown);
              });
}

}  // namespace vorn
