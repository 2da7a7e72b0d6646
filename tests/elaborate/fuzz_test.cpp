#include "tests/support/fuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/contexts.h"
#include "elaborate/toplevel/load.h"
#include "kernel/contexts.h"
#include "kernel/local_file.h"
#include "tests/support/scratch_folder.h"

namespace vorn {
namespace {

using Tokens = std::vector<std::string>;

Tokens tokens_of(const std::string& source) {
    Tokens tokens;
    for (std::size_t at = 0; at < source.size();) {
        const char first = source[at];
        std::size_t end = at + 1;
        if (first == '|')
            end = source.find('\n', at);
        else if (first == '"')
            end = std::min(source.find('"', end), source.size()) + 1;
        else if (!std::strchr("{}:.' \n", first))
            end = source.find_first_of("{}:.' \n", at);
        if (first != '|') tokens.push_back(source.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// Just past the token, or past the group that it opens.
std::size_t end_of_item(const Tokens& tokens, std::size_t at) {
    for (int depth = 0; at < tokens.size();)
        if (const auto& token = tokens[at++]; (depth += (token == "{") - (token == "}")) <= 0) break;
    return at;
}

// The procedures and classes of each language test. Loading them compiles them and runs next to nothing.
std::vector<Tokens> seeds() {
    std::vector<Tokens> found;
    for (const char* topic : {"evaluation", "macros", "native", "syntax"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(VORN_SOURCE_DIR "/tests/language/" + std::string(topic))) {
            if (entry.is_directory()) continue;
            const Tokens all = tokens_of((std::ostringstream() << std::ifstream(entry.path()).rdbuf()).str());
            Tokens definitions;
            for (std::size_t at = 0; at + 1 < all.size(); at = end_of_item(all, at))
                if (all[at] == "{" && all[at + 1].starts_with("define"))
                    definitions.insert(definitions.end(), &all[at], &all[0] + end_of_item(all, at));
            if (!definitions.empty()) found.push_back(definitions);
        }
    }
    std::ranges::sort(found);
    return found;
}

// Braces stay balanced, since that is what gets a mistake past the reader.
std::string mutated(Tokens tokens, std::mt19937& random) {
    static const Tokens oddities = {
        "{}", "void", "1.5", "-1", "\"text\"", "int", "any",      "self",    "super",      "...",
        ":",  ".",    "=",   "'",  "`",        ",",   "{return}", "{break}", "{continue}", "{lambda {} }",
        "\\"};
    const auto pick_item = [&] {
        std::size_t at = 0;
        do at = random() % tokens.size();
        while (tokens[at] == "}" || tokens[at] == " " || tokens[at] == "\n");
        return std::pair(tokens.begin() + at, tokens.begin() + end_of_item(tokens, at));
    };
    for (int edits = 1 + random() % 2; edits > 0; --edits) {
        const auto [from, to] = pick_item();
        const int kind = random() % 5;
        const Tokens replacement =
            kind < 3 ? Tokens(from, to) : Tokens{kind == 3 ? oddities[random() % oddities.size()] : ""};
        const auto [start, end] = pick_item();
        if (end - start < 60) tokens.insert(tokens.erase(start, end), replacement.begin(), replacement.end());
    }
    return std::accumulate(tokens.begin(), tokens.end(), std::string());
}

TEST(DamagedSources, CompileOrAreRefusedWithoutAFault) {
    const ScratchFolder folder;
    const std::vector<Tokens> programs = seeds();
    Context* outer = the_current_context();
    std::mt19937 random(1);
    for (int round = 0; round < fuzz_rounds(150); ++round) {
        const std::string source = mutated(programs[round % programs.size()], random);
        Context* context = new_context(vorn_env, nullptr);
        File* file = make<LocalFile>(folder.write("damaged.vorn", source));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::string fault = fault_in(closure([=] { load(file, context->package); }));
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fault, "") << source;
        switch_to_context(outer);
        destroy_context(context);
    }
}

}  // namespace
}  // namespace vorn
