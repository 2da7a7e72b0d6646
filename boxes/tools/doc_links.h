// The ways from a page into the documentation: a link, written {docref Graphic.draw}, and a click on any
// word.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/frame.h"
#include "boxes/core/table.h"

namespace vorn {

// The name is looked up when the link is clicked, so a page with links reads no index.
struct Docref : Hbox {
    Any query;
    Base<EventHandler> events;

    INIT(Graphic* label, Any query, Key<Text*, "summary">);
};

using WordPicker = Proc<void(Text* word)>;

// Reports the word under a press that nothing inside it has handled.
struct WordPickFrame : Frame {
    WordPicker* word_picker;
    Base<EventHandler> events;

    INIT(Key<WordPicker*, "word-picker">, Rest);
};

// Beeps if the word is not documented.
PROCEDURE(goto_word_doc, void(Text* word));

}  // namespace vorn
