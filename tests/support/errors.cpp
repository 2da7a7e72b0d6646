#include "tests/support/errors.h"

namespace vorn {

std::string error_of(void (*run)(const void*), const void* body) {
    Any thrown;
    if (run_protected(run, body, thrown)) return "no error";
    Text* message = message_of_error(thrown);
    return message ? std::string(message->view()) : "";
}

}  // namespace vorn
