// Text in a drawing. A box of fixed width stacks paragraphs, with an empty frame between each two:
//
//     CanvasTextBox
//         TextElement      bullet, Tab, CanvasRasterText
//         Frame
//         TextElement      CanvasRasterText
//
// Return starts a new paragraph, and deleting at the start of one takes it away. A box's source lists its
// paragraphs, each with its bullet, indent and text, and its spacers, each with its height.
#pragma once

#include "boxes/text/raster_box.h"
#include "boxes/text/raster_text.h"

namespace vorn {

// Takes the keyboard as soon as it is in a window.
struct CanvasRasterText : EditableRasterText {
    INIT(Key<Text*, "itext">);
    METHOD(remove, void());  // with its whole paragraph, unless that is the only one
};

struct TextElement : IndentedBox {
    int has_bullet;

    INIT(Graphic* bullet, int indent, Key<Text*, "itext">);
    METHOD(copy_bullet, Graphic*());  // null if it has none
    METHOD(increase_indent, void(int pixels));
    METHOD(decrease_indent, void(int pixels));
    METHOD(toggle_bullet, void());  // a new one is a copy of the inherited property `bullet`
};

struct CanvasTextBox : RectangularGraphic {
    INIT(Rest);
};

// Backspace or Delete.
inline bool is_erasing_key(int key) { return key == '\b' || key == '\x7f'; }

}  // namespace vorn
