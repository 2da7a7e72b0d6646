#include "platform/print_job.h"

#include <fstream>

#include "platform/files.h"
#include "tests/platform/desktop.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void print_page(PrintJob& job) {
    ASSERT_TRUE(job.start_page());
    job.surface().draw_text({0, 100}, "Printed", black);
    job.end_page();
}

TEST(PrintJob, OnlyAFinishedJobReplacesTheFile) {
    std::string file = scratch_folder() / "out.pdf";
    std::ofstream(file) << "older";
    print_page(*PrintJob::start({file}, 400));
    EXPECT_EQ(read_file(file), "older");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_folder()), {}), 1);

    auto job = PrintJob::start({file, true}, 400);
    print_page(*job);
    print_page(*job);
    EXPECT_EQ(job->finish(), "");
    EXPECT_TRUE(read_file(file).value().starts_with("%PDF"));
    EXPECT_FALSE(PrintJob::start({file + "/impossible"}, 400));
}

TEST(PrintJob, ThePrinterGetsTheDocumentOrTheFailureIsReported) {
    fs::path folder = scratch_folder();
    std::string path = std::getenv("PATH");
    setenv("PATH", (folder.string() + ":" + path).c_str(), true);
    for (int status : {0, 1}) {
        std::ofstream(folder / "lp") << "#!/bin/sh\ncat >" << folder / "spooled"
                                     << "\nexit " << status << "\n";
        fs::permissions(folder / "lp", fs::perms::owner_all);
        auto job = PrintJob::start({}, 400);
        print_page(*job);
        EXPECT_EQ(job->finish().empty(), status == 0);
        EXPECT_TRUE(read_file(folder / "spooled").value().ends_with("%%EOF\n"));
    }
    setenv("PATH", path.c_str(), true);
}

}  // namespace
}  // namespace platform
