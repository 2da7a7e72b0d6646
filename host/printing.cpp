#include <cerrno>
#include <cstdio>

#include "host/application.h"
#include "host/fonts.h"
#include "host/host_window.h"
#include "platform/print_dialog.h"

namespace vorn {

// One job at a time. Its handle is its number.
static platform::PrintJob* job = nullptr;
static Word job_number = 0;
static platform::WindowId printing_window = 0;

static bool is_running(Word handle) { return job && handle == job_number; }

static void lend_paper(bool lending) {
    if (CHostWindow* record = CHostWindow::with_id(printing_window))
        record->paper = lending ? &job->surface() : nullptr;
    metrics_units_per_inch = lending ? platform::printer_units_per_inch : platform::screen_units_per_inch;
    platform::suspend_painting(lending);
}

static platform::PrintJob* start_job(const platform::PrintSettings& settings) {
    auto started = platform::PrintJob::start(settings, page_margin);
    if (!started) std::fprintf(stderr, "StartDoc unsuccessful: %d.\n", errno);
    return started.release();
}

Word start_print_job(RootFrame* frame, bool& landscape) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record || job) return 0;
    const platform::WindowId window = record->id();  // another job can come and go under the dialog
    job = run_modal(new platform::PrintDialog(landscape), [&](const platform::PrintDialog& dialog) {
        const auto settings = dialog.settings();
        if (settings) landscape = settings->landscape;
        return settings ? start_job(*settings) : nullptr;
    });
    if (!job) return 0;
    printing_window = window;
    lend_paper(true);
    return ++job_number;
}

Word HStartPrint(RootFrame* frame) {
    bool landscape = false;
    return start_print_job(frame, landscape);
}

int HStartPage(Word handle) {
    errno = EBADF;
    if (is_running(handle) && job->start_page()) return true;
    std::fprintf(stderr, "StartPage unsuccessful: %d.\n", errno);
    return false;
}

void HEndPage(Word handle) {
    if (is_running(handle)) job->end_page();
}

static Text* deliver_job() {
    const std::string failure = std::unique_ptr<platform::PrintJob>(std::exchange(job, nullptr))->finish();
    return failure.empty() ? nullptr : make_text(failure);
}

void HEndPrint(Word handle) {
    if (!is_running(handle)) return;
    lend_paper(false);
    if (Text* failure = deliver_job()) error(failure);
}

void abandon_print_job(Word handle) {
    if (!is_running(handle)) return;
    lend_paper(false);
    delete std::exchange(job, nullptr);
}

void declare_printing() {
    define<HStartPrint>("HStartPrint");
    define<HStartPage>("HStartPage");
    define<HEndPage>("HEndPage");
    define<HEndPrint>("HEndPrint");
}

}  // namespace vorn
