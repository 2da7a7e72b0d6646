// The reader. A form is an input port that parses its characters into data.
//
// Reading is lazy: a brace group is not parsed when it is met, but handed out as another form over the
// group's text. Whoever receives it decides whether that text is code (Parse) or prose (Read), which is what
// lets a document mix the two. Quote marks and the infix operators . : = also come back as forms, headed by a
// symbol.
//
// Any input reads as something: a group or a string that the input ends inside ends there too, with a warning
// when the input is a file or a page. Only a reply known to have lost its end is refused. Complaints are the
// compiler's business, and take their place from `source` and `line`, which name the line where the last
// datum read ends. The end is the void value, and an exhausted form stays exhausted. Only the owner of a form
// may Recycle it, and need not: the collector takes the rest.
#pragma once

#include "kernel/port.h"

namespace vorn {

struct StringBuffer;

// How tightly an infix operator binds. A datum parsed at some precedence takes only tighter operators.
enum Precedence : int { lowest_precedence, equal_precedence, colon_precedence, dot_precedence };

struct Form : InputPort {
    enum RecycleState : int { in_use, recycle_pending, recycled };

    Text* source;
    int line;
    int column;
    Any peeked;
    int recycle;  // a RecycleState
    // Looking past a datum for an "=" can read line ends. When none is there, `line` and `column` go on
    // giving the datum's place until the next character is read, and these hold how far the reading has gone.
    int lines_unreported;
    int column_unreported;

    using Parser = Any(Key<int, "precedence">, Key<int, "recurse">);

    INIT(Text* source, int line, int column);
    METHOD(WriteCh, void(char));
    METHOD(WriteText, void(Text*));
    METHOD(DoRecycle, void());
    METHOD(Recycle, void());  // waits until a peeked datum has been taken
    METHOD(UpdatePosition, int(int character));
    METHOD(PeekNonBlankCh, char());
    METHOD(PeekNonBlankOrNewline, char());
    METHOD(BreakChar, int(int character));
    METHOD(CopyCh, int(Form* from));
    METHOD(is_end, int());  // only blanks remain; a peeked datum or a comment is not taken into account
    METHOD(CopyToCloseBrace, Form*(Form* from));
    METHOD(AllocSubForm, Form*());
    METHOD(Read, Any(Key<int, "skip-newlines">));  // prose: a run of text, or a brace group
    METHOD(ParseFloat, Any(StringBuffer*));
    METHOD(ParseNumber, Any(StringBuffer*));
    METHOD(ParseInteger, Any(StringBuffer*, int start, int radix));
    METHOD(LowerCase, char(char));
    METHOD(CheckCharName, int(StringBuffer*, Text* name));
    METHOD(ParseSharpSign, Any());
    METHOD(ParseAtom, Any());
    METHOD(Next, Parser);
    METHOD(Parse, Parser);      // the peeked datum, or else the next
    METHOD(ParsePeek, Parser);  // the same, left for the next Parse
    METHOD(infix_op, Any());    // the operator's symbol if this is a.b, a:b or a = b; else void
};

// A form with nothing in it.
extern Form* empty_form;

}  // namespace vorn
