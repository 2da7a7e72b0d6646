#include "elaborate/reader/form.h"

#include "elaborate/reader/buffered_forms.h"
#include "elaborate/reader/data_forms.h"
#include "elaborate/reader/file_forms.h"
#include "elaborate/reader/lexical.h"
#include "elaborate/scopes/compile_errors.h"
#include "kernel/printer.h"
#include "runtime/runtime.h"

namespace vorn {

// Every level of a group scans the levels inside it, and the compiler recurses over them.
static constexpr int deepest_nesting = 1000;

static void init(Form* self, Text* source, int line, int column) {
    self->source = source;
    self->line = line;
    self->column = column;
    self->peeked = {};
    self->recycle = Form::in_use;
    self->lines_unreported = 0;
    self->column_unreported = 0;
}

static int update_position(Form* self, int character) {
    if (self->lines_unreported) {
        self->line += std::exchange(self->lines_unreported, 0);
        self->column = self->column_unreported;
    }
    if (character == '\n') {
        ++self->line;
        self->column = 0;
    } else {
        ++self->column;
    }
    return character;
}

// Blanks

static char peek_non_blank(Form* self) {
    int next = self->PeekCh();
    for (; is_blank(next) && next != end_of_input; next = self->PeekCh()) self->ReadCh();
    return static_cast<char>(next);
}

static char peek_non_blank_or_newline(Form* self) {
    return self->PeekCh() == '\n' ? '\n' : self->PeekNonBlankCh();
}

// As a char, the end of input cannot be told from the last character of the code.
static int widened(Form* form, char next) {
    return next == static_cast<char>(end_of_input) ? form->PeekCh() : next;
}

static int skip_blanks(Form* form) { return widened(form, form->PeekNonBlankCh()); }

static int skip_blanks_in_line(Form* form) {
    int next = form->PeekCh();
    for (; is_blank(next) && next != '\n' && next != end_of_input; next = form->PeekCh()) form->ReadCh();
    return next;
}

static int is_end(Form* self) { return skip_blanks(self) == end_of_input; }

static void skip_line_comment(Form* form) {
    skip_to_line_end(form);
    form->ReadCh();
}

// Brace groups

static int copy_character(Form* self, Form* from) {
    const int character = from->ReadCh();
    if (character != end_of_input) self->WriteCh(static_cast<char>(character));
    return character;
}

// A file or a page may end inside a group: its text was cut by an editor, or was never closed. The group, or
// a string in it, then ends with the input, and a warning names the line where it starts. Text in memory is
// only ever part of such a source, whose reader has said so already. A reply whose body falls short of the
// length that its server announced has lost its end on the way, and what is left of the form is not run.
static bool reads_a_source(Form* from) { return is_a<FileForm>(from) || is_a<HttpForm>(from); }

static void end_open_group(Form* group, Form* from, const char* what, int line) {
    if (is_cut_short(from))
        parse_error(group, "No } closes this form, for the reply ended before the length that it announced");
    if (reads_a_source(from))
        output("Warning: nothing closes the ", what, " that opens at ", from->source ?: ""_text, ':', line,
               ", so it ends where the input ends");
}

static bool copy_rest_of_string(Form* to, Form* from) {
    for (int next = to->CopyCh(from); next != end_of_input; next = to->CopyCh(from)) {
        if (next == '"') return true;
        if (next == '\\') to->CopyCh(from);
    }
    return false;
}

// At the line where the nesting passes the limit, when the text has a source that can name it.
[[noreturn]] static void refuse_nesting(Form* group, Form* from, int line) {
    constexpr const char* message = "Forms are nested too deeply";
    if (from->source) parse_error_source_line(from->source, line, message);
    parse_error(group, message);
}

// Line comments are dropped but their line ends kept, so that positions inside the group stay true. The group
// keeps the position of its opening brace. A group nested too deeply is read to its end before it is refused,
// so that what follows it is read as it would be, and none of its inner forms is taken for one of its own.
static Form* copy_to_close_brace(Form* self, Form* from) {
    int depth = 0;
    int too_deep_at = 0;
    for (int next = from->PeekCh();; next = from->PeekCh()) {
        if (next == end_of_input) {
            end_open_group(self, from, "form", self->line);
            break;
        }
        if (next == '|') {
            skip_to_line_end(from);
            continue;
        }
        if (next == '}' && depth-- == 0) {
            from->ReadCh();
            break;
        }
        const int line = from->line;
        self->CopyCh(from);
        if (next == '{' && ++depth > deepest_nesting && !too_deep_at) too_deep_at = line;
        if (next == '\\') self->CopyCh(from);
        if (next == '"' && !copy_rest_of_string(self, from)) {
            end_open_group(self, from, "string", line);
            break;
        }
        if (next == '#' && from->PeekCh() == '|') {
            self->CopyCh(from);
            pass_block_comment([&] { return self->CopyCh(from); });
        }
    }
    if (too_deep_at) refuse_nesting(self, from, too_deep_at);
    return self;
}

static Form* alloc_sub_form(Form* self) {
    return AllocStringBufferForm(self->source, self->line, self->column);
}

static Form* read_group(Form* form) {
    form->ReadCh();
    return form->AllocSubForm()->CopyToCloseBrace(form);
}

// Prose

static Text* read_run_of_text(Form* form, std::string_view start) {
    StringBuffer* run = get_string_buffer();
    run->append(start);
    for (int next = form->PeekCh(); next != '{' && next != end_of_input; next = form->PeekCh()) {
        form->ReadCh();
        if (next == '\\') {
            keep_next(run, form);
        } else if (next == '|') {
            skip_line_comment(form);
        } else if (next == '#' && accept(form, '|')) {
            skip_block_comment(form);
        } else {
            keep(run, next);
            if (next == '#') keep_next(run, form);
        }
    }
    return run->take_text();
}

static Any read(Form* self, Key<int> skip_newlines) {
    for (;;) {
        const char next =
            skip_newlines.value_or(true) ? self->PeekNonBlankCh() : self->PeekNonBlankOrNewline();
        switch (widened(self, next)) {
            case end_of_input: return {};
            case '{': return read_group(self);
            case '|': skip_line_comment(self); break;
            case '#':
                self->ReadCh();
                if (!accept(self, '|')) return read_run_of_text(self, "#");
                skip_block_comment(self);
                break;
            default: return read_run_of_text(self, "");
        }
    }
}

// Data

// As lowest_precedence, but an "=" must stand on the same line: the console cannot wait to see the next one.
static constexpr int lowest_precedence_in_line = -1;

static Any parse_operand(Form* form, int precedence) {
    return form->Next("precedence"_key = precedence, "recurse"_key = true);
}

static AnyBufferForm* begin_compound(Form* form, Symbol* head) {
    AnyBufferForm* compound = AllocAnyBufferForm(form->source, form->line, form->column);
    compound->Put(head);
    return compound;
}

static Symbol* read_quote_mark(Form* form) {
    switch (form->ReadCh()) {
        case '\'': return "quote"_sym;
        case '`': return "quasiquote"_sym;
        default: return accept(form, '@') ? "unquote-splicing"_sym : "unquote"_sym;
    }
}

static Any parse_quoted(Form* form, int precedence) {
    const bool in_line = precedence == equal_precedence || precedence == lowest_precedence_in_line;
    AnyBufferForm* quoted = begin_compound(form, read_quote_mark(form));
    quoted->Put(parse_operand(form, in_line ? lowest_precedence_in_line : lowest_precedence));
    return quoted;
}

// A datum without the infix operators that may follow it.
static Any parse_primary(Form* form, int precedence) {
    for (;;) {
        switch (skip_blanks(form)) {
            case end_of_input: return {};
            case '}': form->ReadCh(); return {};
            case '{': return read_group(form);
            case '"': form->ReadCh(); return parse_string(form);
            case '\'':
            case '`':
            case ',': return parse_quoted(form, precedence);
            case '|': skip_line_comment(form); break;
            case '#':
                form->ReadCh();
                if (const Any literal = form->ParseSharpSign(); !literal.is_void()) return literal;
                break;
            default: return form->ParseAtom();
        }
    }
}

struct InfixOperator {
    Symbol* name = nullptr;
    int precedence = lowest_precedence;
};

// An "=" may stand on a later line than its left operand. When none is there, the form keeps the datum's
// place until it reads on: a name that ends a line is then compiled, and blamed, on its own line rather than
// on that of whatever comes next.
static bool equal_sign_follows(Form* form) {
    const int line = form->line;
    const int column = form->column;
    if (skip_blanks(form) == '=') return true;
    if (form->line != line) {
        form->lines_unreported = form->line - line;
        form->column_unreported = form->column;
        form->line = line;
        form->column = column;
    }
    return false;
}

// "." and ":" must touch their left operand; "=" need not.
static InfixOperator peek_operator(Form* form, int precedence) {
    const int next = form->PeekCh();
    if (next == '.') return {":SLOT"_sym, dot_precedence};
    if (next == ':') return {":TYPE"_sym, colon_precedence};
    if (precedence >= equal_precedence) return {};
    const bool equal_sign =
        precedence == lowest_precedence ? equal_sign_follows(form) : skip_blanks_in_line(form) == '=';
    return equal_sign ? InfixOperator{":KEY"_sym, equal_precedence} : InfixOperator{};
}

static Any next(Form* self, Key<int> given_precedence, Key<int>) {
    const int precedence = given_precedence.value();
    Any datum = parse_primary(self, precedence);
    while (!datum.is_void()) {
        const InfixOperator infix = peek_operator(self, precedence);
        if (!infix.name || infix.precedence <= precedence) break;

        self->ReadCh();
        AnyBufferForm* operation = begin_compound(self, infix.name);
        operation->Put(datum);
        const bool ends_sentence = infix.precedence == dot_precedence && is_blank(self->PeekCh());
        operation->Put(ends_sentence ? Any() : parse_operand(self, infix.precedence));
        datum = operation;
    }
    return datum;
}

// Peeking and recycling

static void recycle(Form* self) {
    if (self->recycle == Form::recycled) return;
    if (self->recycle == Form::in_use && !self->peeked.is_void()) {
        self->recycle = Form::recycle_pending;
        return;
    }
    self->recycle = Form::recycled;
    self->DoRecycle();
}

static Any parse(Form* self, Key<int> precedence, Key<int> recurse) {
    if (self->peeked.is_void()) return self->Next(precedence, recurse);
    const Any datum = std::exchange(self->peeked, {});
    if (self->recycle == Form::recycle_pending) recycle(self);
    return datum;
}

static Any parse_peek(Form* self, Key<int> precedence, Key<int> recurse) {
    if (self->peeked.is_void() && !self->is_end()) self->peeked = self->Next(precedence, recurse);
    return self->peeked;
}

void declare_form() {
    Class<"form", Form, InputPort>()
        .field("source", &Form::source)
        .field("line", &Form::line)
        .field("column", &Form::column)
        .field("peeked", &Form::peeked)
        .field("recycle?", &Form::recycle)
        .field("lines-unreported", &Form::lines_unreported)
        .field("column-unreported", &Form::column_unreported)
        .init<init>()
        .method<&Form::WriteCh, do_nothing>("WriteCh")
        .method<&Form::WriteText, do_nothing>("WriteText")
        .method<&Form::DoRecycle, do_nothing>("DoRecycle")
        .method<&Form::Recycle, recycle>("Recycle")
        .method<&Form::UpdatePosition, update_position>("UpdatePosition")
        .method<&Form::PeekNonBlankCh, peek_non_blank>("PeekNonBlankCh")
        .method<&Form::PeekNonBlankOrNewline, peek_non_blank_or_newline>("PeekNonBlankOrNewline")
        .method<&Form::BreakChar, break_char>("BreakChar")
        .method<&Form::CopyCh, copy_character>("CopyCh")
        .method<&Form::is_end, is_end>("end?")
        .method<&Form::CopyToCloseBrace, copy_to_close_brace>("CopyToCloseBrace")
        .method<&Form::AllocSubForm, alloc_sub_form>("AllocSubForm")
        .method<&Form::Read, read>("Read")
        .method<&Form::ParseFloat, parse_float>("ParseFloat")
        .method<&Form::ParseNumber, parse_number>("ParseNumber")
        .method<&Form::ParseInteger, parse_integer>("ParseInteger")
        .method<&Form::LowerCase, lower_case>("LowerCase")
        .method<&Form::CheckCharName, check_char_name>("CheckCharName")
        .method<&Form::ParseSharpSign, parse_sharp_sign>("ParseSharpSign")
        .method<&Form::ParseAtom, parse_atom>("ParseAtom")
        .method<&Form::Next, next>("Next")
        .method<&Form::Parse, parse>("Parse")
        .method<&Form::ParsePeek, parse_peek>("ParsePeek")
        .method<&Form::infix_op, do_nothing>("infix-op");
}

}  // namespace vorn
