#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "elaborate/reader/buffered_forms.h"
#include "elaborate/reader/data_forms.h"
#include "elaborate/reader/file_forms.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

struct Case {
    const char* input;
    const char* data;
};

Form* form_over(std::string_view characters) {
    StringBufferForm* form = AllocStringBufferForm("test"_text, 1, 0);
    form->WriteText(make_text(characters));
    return form;
}

template <class Next>
std::string spell_each(const Next& next);

// A form is its data in brackets. Numbers and characters say what they are, so as not to pass for symbols.
std::string spell(Any datum) {
    if (Form* form = datum.try_as<Form*>()) return "[" + spell_each([&] { return form->Parse(); }) + "]";
    if (datum.is<int>()) return "int:" + std::to_string(datum.as<int>());
    if (datum.is<char>()) return "char:" + std::to_string(datum.as<char>());
    if (datum.is<float>()) return (std::ostringstream() << "float:" << datum.as<float>()).str();
    if (Text* text = datum.try_as<Text*>()) return "<" + std::string(text->view()) + ">";
    return std::string(datum.as<Symbol*>()->view());
}

template <class Next>
std::string spell_each(const Next& next) {
    std::string all;
    for (Any datum = next(); !datum.is_void(); datum = next()) all += (all.empty() ? "" : " ") + spell(datum);
    return all;
}

void expect_code(std::initializer_list<Case> cases) {
    for (auto [input, data] : cases)
        EXPECT_EQ(spell(form_over(input)), "[" + std::string(data) + "]") << input;
}

TEST(Reader, TellsNumbersFromNames) {
    expect_code({
        {"12 -7 +5 2147483647 -2147483648", "int:12 int:-7 int:5 int:2147483647 int:-2147483648"},
        {"1.5 12. .5 -.5 1e5 2.5E-3", "float:1.5 float:12 float:0.5 float:-0.5 float:100000 float:0.0025"},
        {"1e - 1.x 1-2 e1 E2 e-1 .e1 ...", "1e - 1.x 1-2 e1 E2 e-1 .e1 ..."},
        {"2147483648 -2147483649 #x100000000 #o-40000000000 #x-FFFFFFFF #x-80000001 #x-80000000",
         "2147483648 -2147483649 #x100000000 #o-40000000000 #x-FFFFFFFF #x-80000001 int:-2147483648"},
        {"a . b", "a float:0 b"},
        {"#x1F #b101 #o-17 #xFFFFFFFF #xyz #t", "int:31 int:5 int:-15 int:-1 #xyz #t"},
        {"{>= a} {!= a} {= a} (a foo} a\\ b \xff", "[>= a] [!= a] [= a] (a foo} a\\ b \xff"},
    });
}

TEST(Reader, ReadsCharactersAndStrings) {
    expect_code({
        {R"(#\a #\  #\Space #\NEWLINE #\tab #\bell #^a)",
         R"(char:97 char:32 char:32 char:10 char:9 #\bell char:1)"},
        {R"({#\{ #\} #\| #\"})", "[char:123 char:125 char:124 char:34]"},
        {R"("a\"b" "\101\102" "\n" "\7" x)", "<a\"b> <AB> <n> <\7> x"},
        {R"({"}|" a} "open\)", "[<}|> a] <open>"},
    });
}

TEST(Reader, GroupsQuotesAndInfixOperators) {
    expect_code({
        {"'x `y ,z ,@w '", "[quote x] [quasiquote y] [unquote z] [unquote-splicing w] [quote]"},
        {"a.b.d a:b.d", "[:SLOT [:SLOT a b] d] [:TYPE a [:SLOT b d]]"},
        {"x:int\n = a:b y", "[:KEY [:TYPE x int] [:TYPE a b]] y"},
        {"a.1 a. b", "[:SLOT a int:1] [:SLOT a] b"},
        {"'a.b {f}.g", "[quote [:SLOT a b]] [:SLOT [f] g]"},
    });
}

TEST(Reader, SkipsCommentsAndStopsAtTheEnd) {
    expect_code({
        {"#| a ||# b |# z # y", "z y"},
        {"a | b\nc #| d", "a c"},
        {"{a #| } |# b} {a {b | }\n c} d}", "[a b] [a [b c] d]"},
        {"{a {b", "[a [b]]"},
        {"a } b", "a"},
    });
}

TEST(Reader, SplitsProseIntoTextsAndGroups) {
    const Case cases[] = {
        {"  text {f x} more", "<text > [f x] <more>"},
        {R"(\{not a form} end\)", "<{not a form} end>"},
        {"a | gone\nb #| gone |# c #", "<a b  c #>"},
        {"#{x} a#{x}", "<#> [x] <a#{x}>"},
    };
    for (auto [input, data] : cases) {
        Form* form = form_over(input);
        EXPECT_EQ(spell_each([&] { return form->Read(); }), data) << input;
    }
    EXPECT_EQ(spell(form_over("\n a")->Read("skip-newlines"_key = false)), "<\n a>");
}

TEST(Reader, DoesNotLookPastTheLineAtTheConsole) {
    Form* form = form_over("x = ''a  \nb");
    const auto next = [&] { return spell(form->Parse("precedence"_key = equal_precedence)); };
    EXPECT_EQ(next(), "x");
    EXPECT_EQ(next(), "=");
    EXPECT_EQ(next(), "[quote [quote a]]");
    EXPECT_EQ(form->PeekCh(), '\n');
}

TEST(Reader, GivesBackWhatIsNoKeywordItemWithItsLines) {
    BufferedForm* form = form_to_buffered_form(form_over("width = 3\n{a\nb}\nrest"));
    EXPECT_EQ(spell(form->get_keyword_arg()), "[:KEY width int:3]");
    EXPECT_EQ(form->get_keyword_arg(), nullptr);
    EXPECT_EQ(form->line, 1);
    EXPECT_EQ(spell(form), "[[a b] rest]");
    EXPECT_EQ(form->line, 4);
}

TEST(Reader, RefusesAbsurdNesting) {
    Form* form = form_over(std::string(100000, '{'));
    EXPECT_EQ(error_of([&] { form->Parse(); }), "Syntax error: Forms are nested too deeply");
}

TEST(FormPools, AnExhaustedFormIsNotHandedOutAgain) {
    for (Form* exhausted : {form_over("a"), form_over("'a")->Parse().as<Form*>(),
                            static_cast<Form*>(AllocListForm(list_of(1), nullptr, 0))}) {
        spell(exhausted);
        Form* others[] = {form_over("b"), form_over("'b")->Parse().as<Form*>(),
                          AllocListForm(list_of(2), nullptr, 0)};
        EXPECT_TRUE(exhausted->Parse().is_void());
        for (Form* other : others) EXPECT_FALSE(other->is_end());
    }
}

TEST(FormPools, RecyclingWaitsForPeekedDataAndSlavesAndHappensOnce) {
    Form* outer = form_over("{a b} c");
    Form* inner = outer->Parse().as<Form*>();
    outer->ParsePeek();
    outer->Recycle();
    EXPECT_EQ(spell(outer->Parse()), "c");
    EXPECT_NE(form_over("overwritten"), outer);
    EXPECT_EQ(spell(inner), "[a b]");

    inner->Recycle();
    outer->Recycle();
    EXPECT_EQ(form_over(""), outer);
    EXPECT_NE(form_over(""), outer);
}

TEST(DataForms, PresentListsAndThunksAsData) {
    List* placed = make<ListAsForm>("p"_sym, nullptr, "elsewhere"_text, 9);
    Form* form = AllocListForm(list_of(list_of(1), placed, Any(), "d"_sym), "here"_text, 3);
    EXPECT_EQ(form->Parse().as<Form*>()->line, 3);
    EXPECT_EQ(form->Parse().as<Form*>()->line, 9);
    EXPECT_EQ(spell(form), "[[] d]");

    int calls = 0;
    Source* source = make<Source>(nullptr, 0, 0, closure([&]() -> Any { return ++calls; }));
    EXPECT_EQ(spell(source->as_form()), "[int:0 int:1]");
    EXPECT_EQ(spell(source->as_form()), "[int:0 int:2]");
}

TEST(FileForms, ReadAcrossBlocksAndKnowTheirType) {
    const std::string path = std::filesystem::path(getenv("HOME")) / "long.Vor";
    std::ofstream(path) << std::string(FileFormBufferSize - 3, '\n') << "straddling";
    FileForm* form = AllocFileForm(make_text(path), 1, 0);
    EXPECT_EQ(form->ContentType(), "application/vorn"_sym);
    EXPECT_EQ(spell(form), "[straddling]");
    EXPECT_EQ(form->line, FileFormBufferSize - 2);
    EXPECT_EQ(form->fileid, -1);

    EXPECT_EQ(get_filename_content_type("pic.Gif"_text), "image/gif"_sym);
    EXPECT_EQ(get_filename_content_type("dir.vorn/file"_text), "text/html"_sym);
    EXPECT_EQ(error_of([] { AllocFileForm("/missing"_text, 1, 0); }),
              "Error: Open failed on /missing: No such file or directory");
}

}  // namespace
}  // namespace vorn
