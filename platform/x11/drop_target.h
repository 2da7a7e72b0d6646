// Our windows as the targets of drags.
//
// A drag pays visits: it enters a window, moves over it, and leaves or drops. Our own drags call these
// functions directly; another program's XDND messages are turned into the same calls. Either kind is a
// Visitor.
#pragma once

#include <memory>

#include "platform/drag.h"
#include "platform/x11/native_window.h"

namespace platform {

constexpr unsigned long xdnd_version = 5;

class Visitor {
public:
    virtual ~Visitor() = default;

    DragOffer offer;
    unsigned allowed_effects = drop_effect::none;

    virtual std::optional<std::string> text() = 0;

    // The target's answers, limited to the allowed effects.
    virtual void status_received(unsigned effect) = 0;
    virtual void drop_finished(unsigned effect) = 0;
};

// Each posts the event of its name.
void enter_target(NativeWindow& window, std::shared_ptr<Visitor> visitor, Point screen_position,
                  InputState state);
void move_over_target(NativeWindow& window, Point screen_position, InputState state);
void drop_on_target(NativeWindow& window, Point screen_position, InputState state);
void leave_target(NativeWindow& window);

// The handler of drag_left may still ask what was dragged, so the visit is forgotten only afterwards.
void forget_departed_drags();

void accept_drops(XID top_level);
void handle_drop_message(NativeWindow& top_level, const XClientMessageEvent& message);

// XDND names one effect at a time; copying is preferred as the one that loses nothing.
Atom action_for(unsigned effects);
unsigned effect_of(Atom action);

}  // namespace platform
