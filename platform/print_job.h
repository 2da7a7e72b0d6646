// Printing: pages are drawn into a PDF, which ends up in a file or goes to the system's printer through `lp`.
// The document grows in a temporary file, so a job that fails or is abandoned leaves an older file untouched.
#pragma once

#include <memory>
#include <string>

#include "platform/surface.h"

namespace platform {

constexpr int printer_units_per_inch = 600;

struct PrintSettings {
    std::string file;  // empty for the system's printer
    bool landscape = false;
};

class PrintJob {
public:
    // Null, with errno set, when the document cannot be started. The origin of the surface lies `margin`
    // units right of and below the paper's corner; clip rectangles are still measured from the corner itself.
    static std::unique_ptr<PrintJob> start(const PrintSettings& settings, int margin);
    ~PrintJob();  // abandons a job that was not finished

    Surface& surface();

    bool start_page();  // false, with errno set, when the document has gone wrong
    void end_page();

    // Delivers the document. Returns what went wrong, or an empty text.
    std::string finish();

private:
    struct State;
    explicit PrintJob(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace platform
