#include "boxes/browser/browser.h"
#include "boxes/core/table.h"
#include "boxes/documents/document.h"
#include "boxes/html/page.h"
#include "boxes/text/raster_text.h"
#include "boxes/text/verbatim.h"
#include "elaborate/scopes/env.h"
#include "kernel/contexts.h"
#include "kernel/local_file.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/fuzz.h"
#include "tests/support/scratch_folder.h"

namespace vorn {
namespace {

class Html : public CollectedTest {
protected:
    // The page's graphic, laid out.
    static Graphic* read(std::string_view page) {
        auto* browser = make<Browser>("font-family"_key = "serif"_text, "color"_key = "black"_sym);
        the_browser = browser;
        browser->context = make<BrowserContext>(
            browser->k, "file"_key = make<LocalFile>(VORN_SOURCE_DIR "/docs/guide/page.html"_text));
        StringBuffer* source = get_string_buffer();
        source->append(page);
        parse_html(source, browser);
        browser->cdoc->finished_document(0);
        browser->graphic_request_width();
        browser->graphic_set_width(600);
        return browser->cdoc->document_graphic;
    }

    static Graphic* find(Graphic* root, const auto& is_wanted) {
        if (is_wanted(root)) return root;
        for (Graphic* child : chain(root->children))
            if (Graphic* found = find(child, is_wanted)) return found;
        return nullptr;
    }

    static Graphic* run_of(Graphic* root, std::string_view words) {
        return find(root, [=](Graphic* graphic) {
            auto* text = try_cast<SimpleText>(graphic);
            return text && text->get_text()->view() == words;
        });
    }
};

TEST_F(Html, AnEndTagEndsTheElementThatItNamesAndThoseInside) {
    Graphic* page =
        read("<html lang=en>lead<b>one<i>two</b>three</i><font size=3>four</font><font size=+3>five");
    const auto style = [&](std::string_view words) {
        Graphic* run = run_of(page, words);
        return std::tuple(run->property<bool>("font-bold?"_sym), run->property<bool>("font-italic?"_sym),
                          run->property<int>("font-size"_sym));
    };
    EXPECT_EQ(style("lead"), std::tuple(false, false, 12));
    EXPECT_EQ(style("two"), std::tuple(true, true, 12));
    EXPECT_EQ(style("three"), std::tuple(false, false, 12));
    EXPECT_EQ(style("four"), std::tuple(false, false, 12));
    EXPECT_EQ(style("five"), std::tuple(false, false, 36));
}

// An element ends at the end tag of the name that the page opened it with, whichever handler reads it: one
// handler reads both i and cite, and a program may give a tag of its own a handler of the table.
TEST_F(Html, AnElementEndsAtTheEndTagOfItsOwnName) {
    const Any unknown = html_tag_table->get("kbd"_sym);
    html_tag_table->put("kbd"_sym, html_tag_table->get("i"_sym));
    const struct {
        const char* source;
        bool italic, bold;  // of "after"
    } cases[] = {
        {"<cite>RFC</cite>after", false, false},
        {"<p>in <cite>RFC</cite>after", false, false},
        {"<ul><li>see <cite>RFC</cite>after</ul>", false, false},
        {"<table><td>see <cite>RFC</cite>after</table>", false, false},
        {"<h4>see <cite>RFC</cite>after</h4>", false, true},
        {"<cite><b>RFC</cite>after", false, false},
        {"<kbd>RFC</kbd>after", false, false},
        {"<kbd><b>RFC</kbd>after", false, false},
        // The end tag of an element that is not open changes nothing.
        {"<cite>RFC</i>after", true, false},
        {"<i>RFC</cite>after", true, false},
        // Ended with the block or the item that holds it.
        {"<dl><dt><cite>RFC<dd>x</dl>after", false, false},
        {"<ul><li><cite>RFC</li></ul>after", false, false},
        // As HTML does, a style left open goes on in the paragraphs that follow.
        {"<p><em>RFC<p>after", true, false},
    };
    for (const auto& [source, italic, bold] : cases) {
        Graphic* page = read(source);
        Graphic* cited = run_of(page, "RFC");
        Graphic* after = run_of(page, "after");
        if (!cited || !after) {
            ADD_FAILURE() << source;
            continue;
        }
        EXPECT_TRUE(cited->property<bool>("font-italic?"_sym)) << source;
        EXPECT_EQ(after->property<bool>("font-italic?"_sym), italic) << source;
        EXPECT_EQ(after->property<bool>("font-bold?"_sym), bold) << source;
    }
    html_tag_table->put("kbd"_sym, unknown);
}

TEST_F(Html, WhatIsSkippedNeverTakesThePageWithIt) {
    for (const char* source :
         {"<head><title>hidden</title><body text=red>shown",
          "<head><link href=a?b&c><!-- </head> --><script>hidden</head></script></head>shown",
          "<title>hidden<i>Q&A</title>shown", "<p><script>document.write('<p>hidden')</script>shown"}) {
        Graphic* page = read(source);
        EXPECT_TRUE(run_of(page, "shown")) << source;
        EXPECT_FALSE(run_of(page, "hidden")) << source;
    }
}

TEST_F(Html, CellsNeedNoEndTags) {
    Graphic* page =
        read("<table border>\n<tbody>\n<td>a<td>b<tr valign=top><td colspan=2>c</td><td>d</table>");
    auto* table = cast<Table>(find(page, is_a<Table>));
    EXPECT_EQ(std::pair(table->nrows, table->ncols), std::pair(2, 2));
    EXPECT_EQ(table->property<int>("cell-border-width"_sym), 2);
    EXPECT_EQ(run_of(page, "a")->x, run_of(page, "c")->x);
    EXPECT_EQ(run_of(page, "d")->local_property<Symbol*>("valign"_sym), "top"_sym);
    EXPECT_EQ(run_of(page, "b")->local_property<Symbol*>("valign"_sym), nullptr);
}

// Far wider than the page's 600 pixels, so that prose would wrap.
TEST_F(Html, APreformattedLineNeverWrapsAtTheEdgeOfAnElement) {
    const std::string code(100, 'x');
    Graphic* page =
        read("<pre>start <b>bold</b> " + code + " <i>end</i>\n<a href=y>next</a> line</pre>after");
    const auto top = [&](std::string_view words) {
        Graphic* line = find(page, [=](Graphic* graphic) {
            auto* verbatim = try_cast<Verbatim>(graphic);
            return verbatim && verbatim->text->txt->view().substr(0, verbatim->text->length) == words;
        });
        int y = 0;
        for (Graphic* graphic = line; graphic; graphic = graphic->parent) y += graphic->y;
        return y;
    };
    EXPECT_EQ(top("bold"), top("start "));
    EXPECT_EQ(top("end"), top("start "));
    EXPECT_EQ(top(" line"), top("next"));
    EXPECT_GT(top("next"), top("start "));
    EXPECT_GT(run_of(page, "after")->y, 0);
}

TEST_F(Html, AnImageThatFailsIsAFrameAndThePageGoesOn) {
    Graphic* page = read("<p><img><img src=missing.gif><img src=sample.html>after");
    for (const char* shown : {"image", "text/html", "after"}) EXPECT_TRUE(run_of(page, shown)) << shown;
}

// As in HTML, a link or a nobr left open ends at the next one, and so does a heading at the next heading
// where nothing else is open inside it; other elements nest, and so does anything in a cell inside the open
// one.
TEST_F(Html, AStartTagEndsTheOpenElementThatHtmlEndsThere) {
    const auto depth = [](Graphic* graphic) {
        int levels = 0;
        for (; graphic; graphic = graphic->parent) ++levels;
        return levels;
    };
    const struct {
        const char* source;
        int deeper;  // how many levels "two" lies below "one"
    } cases[] = {
        {"<h1>one<h1>two", 0},
        {"<h2>one<h3>two", 0},
        {"<a href=x>one<a href=y>two", 0},
        {"<nobr>one<nobr>two", 0},
        {"<a href=x><b>one<a href=y>two", -1},
        {"<b>one<b>two", 1},
        {"<h2><b>one<h2>two", 1},
    };
    for (const auto& [source, deeper] : cases) {
        Graphic* page = read(source);
        Graphic* one = run_of(page, "one");
        Graphic* two = run_of(page, "two");
        ASSERT_TRUE(one && two) << source;
        EXPECT_EQ(depth(two) - depth(one), deeper) << source;
    }
    Graphic* page = read("<a href=x>one<table><td><a href=y>two</table>three<a href=z>four");
    EXPECT_EQ(run_of(page, "one")->parent, run_of(page, "three")->parent);
    EXPECT_EQ(depth(run_of(page, "one")), depth(run_of(page, "four")));

    // A block between the two keeps the open one, and holds the new one and all that follows in it.
    const auto holds = [](Graphic* block, Graphic* graphic) {
        for (; graphic; graphic = graphic->parent)
            if (graphic == block) return true;
        return false;
    };
    for (const char* source : {"<a name=x>one<ul><li><b>two<a href=y>three</b><li>four</ul>",
                               "<nobr>one<ol><li><i>two<nobr>three</i> four</ol>",
                               "<a name=x>one<blockquote><b>two<a href=y>three</b> four</blockquote>",
                               "<a name=x>one<div><tt>two<a href=y>three</tt> four</div>"}) {
        page = read(source);
        Graphic* two = run_of(page, "two");
        ASSERT_TRUE(two) << source;
        Graphic* block = two->parent->parent;
        EXPECT_TRUE(holds(block, run_of(page, "three"))) << source;
        EXPECT_TRUE(holds(block, find(page,
                                      [](Graphic* graphic) {
                                          auto* text = try_cast<SimpleText>(graphic);
                                          return text && text->get_text()->view().ends_with("four");
                                      })))
            << source;
    }
}

// Reading and layout recurse for each level, so past a depth the tags no longer nest.
TEST_F(Html, NestingStopsShortOfTheStack) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<table><td>";
    testing::internal::CaptureStdout();
    Graphic* page = read(deep + "inside");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(run_of(page, "inside"));
}

TEST_F(Html, DamagedPagesNeverFault) {
    const std::string sample =
        (std::ostringstream() << std::ifstream(VORN_SOURCE_DIR "/docs/guide/sample.html").rdbuf()).str();
    const char* const tags[] = {"<table>",
                                "<tr>",
                                "<td>",
                                "<ul>",
                                "<ol>",
                                "<li>",
                                "<dl>",
                                "<dt>",
                                "<h1>",
                                "<h2>",
                                "<h3>",
                                "<pre>",
                                "<p>",
                                "<br>",
                                "<hr>",
                                "<b>",
                                "</b>",
                                "<a name=x>",
                                "<a href=y>",
                                "<nobr>",
                                "<blockquote>",
                                "<font size=7>",
                                "<img width=99999999 height=9>",
                                "</table>",
                                "<select>",
                                "<option>",
                                "<a title='x>",
                                "<a href=\"y\"\">",
                                "&copy",
                                "<pre>\n<b>x\n"};
    std::mt19937 random(1);
    testing::internal::CaptureStdout();
    for (int round = 0; round < fuzz_rounds(60); ++round) {
        std::string page = sample;
        for (int added = random() % 12; added > 0; --added)
            page.insert(page.find('<', random() % (page.size() - 9)), tags[random() % std::size(tags)]);
        page = damaged(page, 100, random);
        const std::string fault = fault_in(closure([&] { read(page); }));
        if (!fault.empty()) std::cerr << fault << " in\n" << page << "\n";
        EXPECT_EQ(fault, "");
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace vorn
