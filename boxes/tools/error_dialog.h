// Errors as the user of the browser meets them.
//
// Error output collects in a box. Before an error unwinds, the run time hands over its frames one by one and
// then has it reported: a dialog shows what the box holds, and can lead on to the inspector. What cannot have
// a dialog goes to the console: an error on another thread, or one that comes while the last is still shown.
// A thread that an error ends has a dialog all the same, which says so, once the thread has gone and any
// dialog before it has been closed.
#pragma once

#include "runtime/any.h"

namespace vorn {

struct Graphic;
struct Verbatim;
struct View;

// The calling thread must be the one that handles the windows' events.
void install_error_dialog();

// For whoever has caught an error. A stack overflow leaves no room for a dialog, so only its message waits.
void show_unreported_error(Any thrown);

// A dialog that make_dialog builds around the message, which it wraps and, if need be, scrolls so that the
// dialog fits over the window under it, or over one of a usual size when there is none. The trials that did
// not fit are discarded, and nothing else is done: the caller decides what a scrolled message needs besides.
struct FittedDialog {
    View* dialog;
    bool is_scrolled;  // and so shows only a part of the message at a time
};
FittedDialog fitting_dialog(Verbatim* message, View* under, View* (*make_dialog)(Graphic* message));

// Where a scrolled dialog shows only part of a message, the console has the whole of it.
void write_whole_on_console(Verbatim* message);

}  // namespace vorn
