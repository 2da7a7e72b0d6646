// Text through X selections, the mechanism behind both the clipboard and drops.
//
// The owner of a selection writes its text into a property of whoever asks, in the form asked for. A large
// text goes in pieces (INCR), each written when the reader has deleted the one before.
#pragma once

#include "platform/x11/connection.h"

namespace platform {

// The forms of text that we give and take, best first.
std::vector<Atom> text_targets();
Atom best_text_target(const std::vector<Atom>& offered);  // None when there is no text among them

void own_selection(Atom selection, std::string text);

// The text, while the selection is still ours.
const std::string* owned_text(Atom selection);

std::vector<Atom> selection_targets(Atom selection);
std::optional<std::string> read_selection_text(Atom selection, Atom target, Time time = CurrentTime);

// Serves other programs. Returns whether the event was part of that.
bool handle_selection_event(const XEvent& event);

}  // namespace platform
