#include "platform/print_job.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace platform {
namespace {

constexpr double points_per_unit = 72.0 / printer_units_per_inch;
constexpr Size letter_paper{printer_units_per_inch * 17 / 2, printer_units_per_inch * 11};

// Beside the destination, since a file can be renamed only within its file system.
std::string temporary_prefix(const PrintSettings& settings) {
    if (!settings.file.empty()) return settings.file;
    const char* directory = std::getenv("TMPDIR");
    return std::string(directory && *directory ? directory : "/tmp") + "/vorn-print";
}

std::string send_to_printer(const std::string& document) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, document.c_str(), O_RDONLY, 0);
    const char* arguments[] = {"lp", "-s", "-t", "Vorn", nullptr};
    pid_t child;
    int error = posix_spawnp(&child, "lp", &files, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error) return std::string("cannot start lp: ") + std::strerror(error);

    int status;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0 || status != 0)
        return "lp did not take the document";
    return {};
}

}  // namespace

struct PrintJob::State {
    PrintSettings settings;
    TemporaryFile document;
    int write_error = 0;
    cairo_surface_t* pages = nullptr;
    std::unique_ptr<Surface> surface;  // last, because its end still writes to the document

    explicit State(const PrintSettings& settings)
        : settings(settings), document(temporary_prefix(settings), settings.file.empty() ? 0600 : 0666) {}

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned length) {
        auto* state = static_cast<State*>(closure);
        if (state->document.write({reinterpret_cast<const char*>(data), length})) return CAIRO_STATUS_SUCCESS;
        state->write_error = errno;
        return CAIRO_STATUS_WRITE_ERROR;
    }

    bool is_sound() const {
        if (cairo_surface_status(pages) == CAIRO_STATUS_SUCCESS && !write_error) return true;
        errno = write_error ? write_error : EIO;
        return false;
    }
};

std::unique_ptr<PrintJob> PrintJob::start(const PrintSettings& settings, int margin) {
    auto state = std::make_unique<State>(settings);
    if (!state->document.is_open()) return nullptr;
    Size paper = letter_paper;
    if (settings.landscape) std::swap(paper.width, paper.height);
    state->pages = cairo_pdf_surface_create_for_stream(
        State::write, state.get(), paper.width * points_per_unit, paper.height * points_per_unit);
    state->surface.reset(new Surface(state->pages, Rect::at({-margin, -margin}, paper), points_per_unit));
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(state)));
}

PrintJob::PrintJob(std::unique_ptr<State> state) : state_(std::move(state)) {}

PrintJob::~PrintJob() = default;

Surface& PrintJob::surface() { return *state_->surface; }

bool PrintJob::start_page() {
    surface().set_clip(Rect::at({}, surface().bounds().size()));
    surface().fill_rect(surface().bounds(), white);  // bare paper is transparent, and could not be inverted
    return state_->is_sound();
}

void PrintJob::end_page() { cairo_surface_show_page(state_->pages); }

std::string PrintJob::finish() {
    cairo_surface_finish(state_->pages);
    const std::string& file = state_->settings.file;
    if (state_->is_sound()) {
        if (file.empty()) return send_to_printer(state_->document.path());
        if (state_->document.rename_to(file)) return {};
    }
    std::string reason = std::strerror(errno);
    return "cannot write " + (file.empty() ? state_->document.path() : file) + ": " + reason;
}

}  // namespace platform
