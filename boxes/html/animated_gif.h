// An image that steps through its frames for as long as it is drawn: each drawing arms the next step, and
// each step asks for a drawing.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/image.h"

namespace vorn {

struct AnimatedGif : Image {
    int phase;
    int nimages;
    Array<Image*>* images;
    int animated;
    int interval;    // in milliseconds
    Word next_step;  // its timer
    Base<EventHandler> events;

    INIT(Array<Image*>* frames, Key<int, "interval">);
    METHOD(animation_step, void());
};

}  // namespace vorn
