// The source of one page, as the browser reads it.
//
// It passes on the characters of the opened file, and ends early in two cases: when the page has reached the
// length that `page-size-limit` allows, so that a server that never stops cannot fill the memory; and when
// the user has gone on to another page, which it tells by throwing `page_left`. Every tenth of a second or so
// it gives the windows a turn, so that the browser answers however a reader goes about its work.
#pragma once

#include "elaborate/reader/file_forms.h"
#include "runtime/errors.h"

namespace vorn {

struct Browser;
struct BrowserContext;

struct PageSource : HttpForm {  // a form over any port, despite its name
    Browser* browser;
    BrowserContext* page;
    int characters_read;
    int limit;
    int next_turn;  // milliseconds on the steady clock
    bool is_cut : 1;
    int : 0;

    INIT(Form* opened, Browser* browser);
};

inline Global<int> page_size_limit;  // in characters

// Thrown at a reader whose page is no longer the browser's.
inline Exception* page_left;

}  // namespace vorn
