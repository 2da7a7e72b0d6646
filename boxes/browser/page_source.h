// The source of one page, as the browser reads it, and the turns that the windows have meanwhile.
//
// It passes on the characters of the opened file, and ends early in two cases: when the page has reached the
// length that `page-size-limit` allows, so that a server that never stops cannot fill the memory; and when
// the user has gone on to another page, which it tells by throwing `page_left`. Every tenth of a second or so
// it gives the windows a turn, so that the browser answers however a reader goes about its work. A server can
// keep the reader waiting for every character, before the page as well as in it, so the turns come while the
// load waits for the network too: the source is made before the file is opened.
//
// A source that no page owns, for Save As or a search, is bounded and gives turns as well, but nothing leaves
// it.
#pragma once

#include "elaborate/reader/file_forms.h"
#include "runtime/errors.h"
#include "runtime/hooks.h"

namespace vorn {

struct Browser;
struct BrowserContext;
struct File;

struct PageSource : HttpForm {  // a form over any port, despite its name
    Browser* browser;
    BrowserContext* page;  // null for a source that no page owns
    int characters_read;
    int limit;
    int last_turn_end;      // milliseconds on the steady clock
    int next_reading_turn;  // the same
    bool is_cut : 1;
    int : 0;

    INIT(Browser* browser, BrowserContext* page);
};

inline Global<int> page_size_limit;  // in characters

// Thrown at a reader whose page is no longer the browser's.
inline Exception* page_left;

// The source whose load has the windows' turns. A turn can start another load, which has them until it ends.
inline PageSource* source_with_turns;

// Whether that source reads a page of the browser, rather than a file for Save As or a search.
inline bool is_reading_page_of(Browser* browser) {
    return source_with_turns && source_with_turns->page && source_with_turns->browser == browser;
}

void begin_turns(PageSource* source);
void turn_while_network_waits();

// Runs the body, which opens the port and reads it through the source, with turns.
template <class Body>
void with_turns(PageSource* source, const Body& body) {
    with_value(source_with_turns, source, [&] {
        begin_turns(source);
        with_value(turn_while_waiting, turn_while_network_waits, body);
    });
}

// Once the port is open, the source reads it, under the name given.
void read_through(PageSource* source, InputPort* opened, Text* name);

// Why the source ended before the port did, if it did: "for it is longer than 16 MB", say.
Text* why_cut(PageSource* source);

// The whole of a file, read with turns and no longer than a page may be: an error says why not. It comes in
// pieces, for a page may be longer than one text can be.
Array<Text*>* read_whole_with_turns(Browser* browser, File* file);

}  // namespace vorn
