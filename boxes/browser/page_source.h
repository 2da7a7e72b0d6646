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
#include "runtime/allocation.h"
#include "runtime/errors.h"
#include "runtime/hooks.h"

namespace vorn {

struct Browser;
struct BrowserContext;
struct File;

struct PageSource : HttpForm {  // a form over any port, despite its name
    Browser* browser;
    BrowserContext* page;  // null for a source that no page owns
    PageSource* outer;  // while this one has the turns: the one that had them before, in whose turn it runs
    int characters_read;
    int limit;
    int last_turn_end;      // milliseconds on the steady clock
    int next_reading_turn;  // the same
    bool is_cut : 1;
    bool is_stoppable : 1;  // by the user, who has been told so
    bool is_stopped : 1;
    int : 0;

    INIT(Browser* browser, BrowserContext* page);
};

inline Global<int> page_size_limit;  // in characters

// Thrown at a reader whose page is no longer the browser's.
inline Exception* page_left;

// Thrown at a reader that the user has stopped.
inline Exception* reading_stopped;

// What the window of a read that the user can stop, that of Save As, says once it is stopped.
inline constexpr const char* read_stopped_notice = "Save As stopped.";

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
    with_value(source->outer, source_with_turns, [&] {
        with_value(source_with_turns, source, [&] {
            begin_turns(source);
            with_value(turn_while_waiting, turn_while_network_waits, body);
        });
    });
}

// Once the port is open, the source reads it, under the name given.
void read_through(PageSource* source, InputPort* opened, Text* name);

// Why the source ended before the port did, if it did: "for it is longer than 16 MB", say.
Text* why_cut(PageSource* source);

// Reads what `open` opens, through a source that no page owns, with turns and no longer than a page may be,
// and answers what `read` makes of the source. `open` answers the port and the name to read it under. The
// reason for a cut is found while the port is open, for a closed one no longer knows its length; then an
// error says that `what` was not read whole, and why.
enum class Stopping { by_nothing, by_the_user };

template <class Open, class Read>
auto read_with_turns(Browser* browser, const char* what, const Open& open, const Read& read,
                     Stopping stopping = Stopping::by_nothing) {
    auto* source = make<PageSource>(browser, nullptr);
    source->is_stoppable = stopping == Stopping::by_the_user;
    decltype(read(source)) result{};
    Text* reason = nullptr;
    with_turns(source, [&] {
        const auto [port, name] = open();
        read_through(source, port, name);
        const auto read_whole = [&] {
            result = read(source);
            if (source->is_cut) reason = why_cut(source);
        };
        try_finally(read_whole, [=] { port->Close(); });
    });
    if (reason) fail("The ", what, " was not read whole, ", reason, ".");
    return result;
}

// The whole of a file, read so; the user may stop it. It comes in pieces, for a page may be longer than one
// text can be.
Array<Text*>* read_whole_with_turns(Browser* browser, File* file);

// Hangs up the connections of the browser's loads under way whose pages it has left. Their readers unwind at
// their next turn, and close their ports then; meanwhile a read that no page owns may hold them up.
void hang_up_left_loads(Browser* browser);

// Runs the body, the reading of the browser's current page through the source, as one of the loads under way.
void as_load_under_way(PageSource* source, Proc<void()>* body);

}  // namespace vorn
