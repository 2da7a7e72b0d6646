// How a selection reaches every graphic that a drag passes over, and what Copy takes from them.
//
// A RasterSelectable takes the pair of points itself. For any other graphic these functions stand in. A
// Verbatim highlights the characters between the points as a text graphic does, keeping the points in the
// same properties. Any other graphic hands the points on to the children that lie between them in reading
// order, row by row, and keeps the first and the last of those in its properties `first-selected` and
// `last-selected`.
//
// The copy is the text that the selection shows, in lines as the page shows it. Flowing text is read as it is
// laid out: a run of white space is one space, and a paragraph is one line. A separator ends the line; a box
// whose text has several lines, as a table or a block of code has, stands on lines of its own; the cells of a
// row are apart by a tab. Verbatim text keeps its spaces and its lines. A formula is one line of flowing text
// with its signs (formula_text.h).
#pragma once

#include <string_view>

#include "boxes/core/graphic.h"
#include "kernel/string_buffer.h"

namespace vorn {

// Text put together piece by piece; it holds nothing that needs to be destroyed.
class CopiedText {
public:
    explicit CopiedText(StringBuffer* buffer) : buffer_(buffer) {}

    void flowing(std::string_view text);   // white space, of any length, is one space between words
    void verbatim(std::string_view text);  // as it stands
    void box(std::string_view text);       // on lines of its own if it has several
    void end_line();                       // unless the line is empty
    void next_cell();                      // unless the line is empty

private:
    void begin_piece();

    StringBuffer* buffer_;
    bool line_has_text_ = false;
    bool space_pending_ = false;
};

// The text that the body puts together, without white space at its end.
template <class Body>
Text* copied_text(const Body& body) {
    return build_text([&](StringBuffer* buffer) {
        CopiedText copy(buffer);
        body(copy);
        while (buffer->len > 0 && static_cast<unsigned char>(buffer->buf->at(buffer->len - 1)) <= ' ')
            --buffer->len;
    });
}

// The points are in the graphic's own coordinates.
void select_graphic(Graphic* graphic, int start_x, int start_y, int stop_x, int stop_y);
void deselect_graphic(Graphic* graphic);

// The children of a container that lie between two points, reading row by row.
struct SelectedChildren {
    Graphic* first = nullptr;  // null for none
    Graphic* last = nullptr;
};

SelectedChildren children_between(Graphic* container, int start_x, int start_y, int stop_x, int stop_y);
// Hands the points to each, in its own coordinates.
void select_children(SelectedChildren children, int start_x, int start_y, int stop_x, int stop_y);
void deselect_children(SelectedChildren children);
// A line to each row, and a tab between the cells of one.
void copy_rows(SelectedChildren children, CopiedText& copy);

// The flow of a paragraph, from its first selected child to its last.
void copy_flow(SelectedChildren children, CopiedText& copy);

}  // namespace vorn
