#include <gtest/gtest.h>

#include "kernel/hash_table.h"
#include "kernel/loaded_file.h"
#include "kernel/local_file.h"
#include "kernel/url.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/streams.h"

namespace vorn {
namespace {

using NameSpace = CollectedTest;
using Urls = CollectedTest;
using LoadedFiles = CollectedTest;

// The printed value, or the error's message.
template <class Body>
std::string outcome_of(const Body& body) {
    Any value;
    const std::string message = error_of([&] { value = body(); });
    return message == "no error" ? printed(value) : message;
}

File* file_named(const char* name) { return xresolve_filename(name); }

TEST_F(NameSpace, ResolvesAbsoluteAndLogicalNames) {
    Area* scratch = AllocArea();
    in_area(scratch, [] {
        set_logical_name("manuals"_sym, make_text("/http/library:81/docs"));
        set_logical_name("tutorial"_sym, make_text("manuals/first"));
    });
    FreeArea(scratch);

    const std::pair<const char*, const char*> cases[] = {
        {"/local//tmp\\a", "/local//tmp/a"},
        {"/http/host:80", "/http/host/"},
        {"/http/host:81/x:y", "/http/host:81/x:y"},
        {"/tutorial/a.html", "/http/library:81/docs/first/a.html"},
        {"/nosuch", "<void>"},
    };
    for (auto [name, expected] : cases) EXPECT_EQ(printed(file_named(name)), expected);
    EXPECT_TRUE(error_of([] { file_named("/local"); }).starts_with("Error: Bad cast from "));
    EXPECT_NE(error_of([] { read_open("/nosuch/a"); }), "no error");
    EXPECT_EQ(error_of([] { write_open("/http/host/a"); }),
              "Error: Cannot open url for writing /http/host/a");
}

TEST_F(NameSpace, ResolvesNamesBesideADocument) {
    const struct {
        const char *document, *name, *expected;
    } cases[] = {
        {"/local//docs/a.vorn", "../x", "/local//docs/../x"},
        {"/local//docs/a.vorn", "c:/x", "/local/c:/x"},
        {"/local/a.vorn", "x", "/local/x"},
        {"/http/h:81/a/b/c.html?q=/y", "../x", "/http/h:81/a/x"},
        {"/http/h/a/b/c.html", "..x", "/http/h/a/b/..x"},
        {"/http/h/guide", "", "/http/h/guide/"},
        {"/http/h/a.html", "../x", "Error: No directory for .. url/"},
    };
    for (auto expected : cases) {
        Directory* anchor = file_named(expected.document)->make_anchor();
        EXPECT_EQ(outcome_of([&] { return xresolve_filename(expected.name, "base"_key = anchor); }),
                  expected.expected);
    }
}

TEST_F(Urls, ParseOrSayWhyNot) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://host/a/b.html", "/http/host/a/b.html"},
        {"http://host:65535", "/http/host:65535/"},
        {"file:c:\\x", "/local/c:/x"},
        {"http://host:65616/", "Error: Bad url port numberhttp://host:65616/"},
        {"http://host:8a/", "Error: Bad url port numberhttp://host:8a/"},
        {"http:/host", "Error: bad urlhttp:/host"},
        {"https://host/", "Error: Can't parse urlhttps://host/"},
        {"c:/x", "Error: Can't parse relative urlc:/x"},
        {"a/b:c", "Error: Can't parse relative urla/b:c"},
    };
    for (auto url : cases)
        EXPECT_EQ(outcome_of([&] { return parse_absolute_url(make_text(url.first)); }), url.second);
}

TEST_F(Urls, ResolveAgainstTheFileThatNamesThem) {
    auto* base = cast<HttpFile>(file_named("/http/h:81/a/b/page?q=/z"));
    const std::pair<const char*, const char*> cases[] = {
        {"other", "/http/h:81/a/b/other"}, {"/top?to=http://x", "/http/h:81/top?to=http://x"},
        {"?r", "/http/h:81/a/b/page?r"},   {"./../../../up", "/http/h:81/up"},
        {"//far/away", "/http/far/away"},  {"http://far", "/http/far/"},
    };
    for (auto [url, expected] : cases) EXPECT_EQ(printed(resolve_url(base, make_text(url))), expected);
}

TEST_F(LoadedFiles, AreFoundByWhatTheyName) {
    HashTable* table = make_file_table();
    const char* names[] = {"/local//a", "/http/h/a", "/http/h:81/a", "/http/g/a"};
    for (int i = 0; i < 4; ++i) {
        Area* scratch = AllocArea();
        table->put(in_area(scratch, [&] { return file_named(names[i]); })->copy(nullptr), i);
        FreeArea(scratch);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table->get(file_named(names[i])), Any(i));
}

TEST_F(LoadedFiles, SeeAChangeAnywhereInACircleOfDependencies) {
    const ScratchFolder folder;
    const auto new_file = [&](const char* name) { return make<LocalFile>(folder.write(name, "")); };
    auto* first = make<LoadedFile>(new_file("first"));
    auto* second = make<LoadedFile>(new_file("second"));
    first->add_dependency(second);
    second->add_dependency(new_file("included"));
    second->add_dependency(first);
    EXPECT_TRUE(error_of([=] { first->add_dependency(3); }).starts_with("Error: Bad cast from int to "));
    EXPECT_FALSE(first->modified_since_load());

    for (const char* name : {"first", "second", "included"}) {
        const auto time = std::filesystem::last_write_time(folder.path(name));
        std::filesystem::last_write_time(folder.path(name), time - std::chrono::hours(1));
        EXPECT_TRUE(first->modified_since_load()) << name;
        std::filesystem::last_write_time(folder.path(name), time);
    }
}

}  // namespace
}  // namespace vorn
