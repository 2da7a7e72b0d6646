// Running text that leads to another page, or to a place in one. It has the inherited `link-color`, turns red
// while it is pressed, and is followed if the button comes up inside it.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/text/raster_box.h"

namespace vorn {

struct HyperLink : RasterBox {
    int active;  // the button went down here, and is still down
    int entered;
    Any saved_color;  // void unless it is shown pressed
    Text* u;          // the target, as the page wrote it
    Base<EventHandler> events;

    INIT(Text* target, Rest);
    METHOD(update, void());
};

}  // namespace vorn
