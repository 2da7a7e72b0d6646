#include <regex>

#include "boxes/browser/browser.h"
#include "boxes/documents/document.h"
#include "boxes/tools/doc_index.h"
#include "boxes/tools/doc_records.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/native_code.h"
#include "kernel/buffer.h"
#include "kernel/local_file.h"
#include "kernel/symbols.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/scratch_folder.h"

namespace vorn {
namespace {

using ShippedDocuments = CollectedTest;
using Paths = std::vector<std::filesystem::path>;

const std::filesystem::path root = VORN_SOURCE_DIR;

Paths index_files() {
    return {root / "kernel/Doc", root / "elaborate/Doc", root / "gui/Doc", root / "boxes/Doc"};
}

Paths pages() {
    Paths found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "docs"))
        if (entry.path().extension() == ".vorn" || entry.path().extension() == ".html")
            found.push_back(entry);
    return found;
}

// The first group of each match in the files.
std::vector<std::string> matches(const Paths& paths, const char* pattern) {
    std::vector<std::string> found;
    const std::regex wanted(pattern);
    for (const auto& path : paths) {
        const std::string text = (std::ostringstream() << std::ifstream(path).rdbuf()).str();
        for (std::sregex_iterator match(text.begin(), text.end(), wanted), end; match != end; ++match)
            found.push_back((*match)[1]);
    }
    return found;
}

Browser* make_windowless_browser() {
    the_browser = make<Browser>("font-family"_key = "serif"_text, "font-size"_key = 12);
    return the_browser;
}

void lay_out(Graphic* graphic) {
    graphic->graphic_request_width();
    graphic->graphic_set_width(600);
}

TEST_F(ShippedDocuments, LoadCompiledAndInterpreted) {
    for (const bool compiled : {false, true}) {
        NativeCodeSupported = compiled;
        for (const auto& path : pages()) {
            Browser* browser = make_windowless_browser();
            browser->load_file(make<LocalFile>(make_text(path.string())));
            EXPECT_EQ(browser->k, browser->cdoc->top_level) << path << " had an error";
            EXPECT_EQ(error_of([&] { lay_out(browser); }), "no error") << path;
        }
    }
}

TEST_F(ShippedDocuments, EveryRecordParsesAndNamesABinding) {
    the_current_context()->package = make<Package>(vorn_env);
    for (const std::string& name : matches(index_files(), R"(\n\{\w*Doc (\S+))")) {
        Doc* record = internal_get_doc(to_symbol(name));
        Binding* global = vorn_env->get_binding(to_symbol(name));
        ASSERT_TRUE(record && global) << name;
        if (auto* class_record = try_cast<ClassDoc>(record)) {
            for (Any member : *class_record->bindings)
                EXPECT_TRUE(get_binding(global->value().as<Type*>(), member.as<Doc*>()->name)) << name;
        }

        Browser* browser = make_windowless_browser();
        const auto show_page = [&] {
            browser->append_object(record->doc_frame());
            lay_out(browser);
        };
        EXPECT_EQ(error_of(show_page), "no error") << name;
    }
    for (const Paths& files : {pages(), index_files()})
        for (const std::string& name : matches(files, R"(\{docref ([^.}]+))"))
            EXPECT_TRUE(internal_get_doc(to_symbol(name))) << name << " is linked to";
}

}  // namespace
}  // namespace vorn
