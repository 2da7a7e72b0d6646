// Drag and drop, between our own windows and with other programs (XDND).
//
// The source makes a Drag while the left button is down and pumps events until it has finished:
//
//     while (!drag->finished()) dispatch(next_event(deadline));
//
// Meanwhile the drag takes all pointer and key input. Releasing the button drops; Escape cancels.
//
// A target window gets drag_entered, any number of drag_moved, and then dropped or drag_left. All but
// drag_left carry the effects that the source allows and must each be answered with answer_drag. A release
// over a target whose last answer was `none` is a drag_left.
//
// Only text ever leaves the process. A source that drags an object keeps it to itself, and the target learns
// from DragOffer::has_object that the object of this process's running drag is meant.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/event.h"

namespace platform {

namespace drop_effect {
enum : unsigned { none = 0, copy = 1, move = 2, link = 4 };
}

class Drag {
public:
    // A drag started while another runs, or with the button already up, comes to nothing.
    Drag(unsigned allowed_effects, bool has_object, std::optional<std::string> text);
    ~Drag();  // cancels an unfinished drag

    bool finished() const;
    unsigned effect() const;  // what the target answered to the drop, else `none`

private:
    class Source;
    std::shared_ptr<Source> source_;
};

struct DragOffer {
    bool has_object = false;
    bool has_text = false;
    bool has_files = false;  // another program offers a list of files
};

// What is being dragged over the window: there from drag_entered until the drop is answered or the drag
// leaves.
std::optional<DragOffer> drag_offer(WindowId window);
std::optional<std::string> dragged_text(WindowId window);

void answer_drag(const Event& event, unsigned effect);

}  // namespace platform
