// The source of one page, as the browser reads it.
//
// It passes on the characters of the opened file, and ends early in two cases: when the page has reached the
// length that `page-size-limit` allows, so that a server that never stops cannot fill the memory; and when
// the user has gone on to another page, which it tells by throwing `page_left`. Every tenth of a second or so
// it gives the windows a turn, so that the browser answers however a reader goes about its work. A server can
// keep the reader waiting for every character, before the page as well as in it, so the turns come while the
// load waits for the network too.
#pragma once

#include "elaborate/reader/file_forms.h"
#include "runtime/errors.h"
#include "runtime/sockets.h"

namespace vorn {

struct Browser;
struct BrowserContext;

struct PageSource : HttpForm {  // a form over any port, despite its name
    Browser* browser;
    BrowserContext* page;
    int characters_read;
    int limit;
    bool is_cut : 1;
    int : 0;

    INIT(Form* opened, Browser* browser);
};

inline Global<int> page_size_limit;  // in characters

// Thrown at a reader whose page is no longer the browser's.
inline Exception* page_left;

// The load that the windows' turns belong to. A turn can start another load, which has them until it ends.
inline Browser* loading_browser;
inline BrowserContext* loading_page;

void begin_turns();
void turn_while_network_waits();

// Runs the load of the browser's current page, with turns.
template <class Load>
void with_turns_during_load(Browser* browser, BrowserContext* page, const Load& load) {
    with_value(loading_browser, browser, [&] {
        with_value(loading_page, page, [&] {
            begin_turns();
            with_value(turn_while_waiting, turn_while_network_waits, load);
        });
    });
}

}  // namespace vorn
