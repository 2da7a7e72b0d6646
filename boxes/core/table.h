// A sparse grid of graphics. A column is as wide as its widest element, and a row shares one baseline.
//
// Spare width goes to the columns in proportion to their stretch, but neither the table nor an element grows
// past its natural width. The elements are ordinary children as well, and draw themselves.
//
// The local properties `spacing`, `cell-border-width`, `cell-margin`, `cell-border-style` and `cell-halign`,
// and the inherited `cell-background`, shape the cells. Spans are recorded, but cannot be laid out.
#pragma once

#include "boxes/core/rectangular_graphic.h"

namespace vorn {

struct Cell : Object {
    Cell* next;
    int row;
    int col;
    Graphic* element;  // null in an empty cell
    Cell* corner;      // the first and the last cell of a span point to each other

    INIT(int row, int col);
};

struct TableColumn : Object {
    TableColumn* next;
    int col;
    Cell* elements;  // in ascending order of rows
    int min_width;
    int h_stretch;
    int v_stretch;
    int width;
    Cell* last_found;  // where the next search starts, so that going down a column takes linear time

    INIT(int col);
    METHOD(max_width, int());

    Cell* cell_at_or_above(int row);
    Cell* cell_at(int row);  // null if there is none
};

struct Table : RectangularGraphic {
    TableColumn* columns;  // in ascending order
    int nrows;
    int ncols;
    int total_min_width;  // of the columns, without the gaps

    INIT(Rest);
    METHOD(CoordToElement, Cell*(int x, int y));
    METHOD(FindColumn, TableColumn*(int col));  // this and FindCell make what is missing
    METHOD(FindCell, Values<Cell*, TableColumn*>(int row, int col, Key<Cell*, "spare">));
    METHOD(aref, Graphic*(int row, int col));  // null for an empty place
    METHOD(RemoveElement, void(Cell* cell));
    METHOD(add_object, Graphic*(Graphic* element, int row, int col, Key<int, "hspan">, Key<int, "vspan">,
                                Key<int, "recompute">));
    METHOD(ResizeElement,
           void(int row, int col, Key<int, "hspan">, Key<int, "vspan">, Key<int, "recompute">));
    METHOD(remove_row, void(int row));
    METHOD(request_column_widths, void());
    METHOD(max_width, int());
    METHOD(compute_vertical_data, void(int position_elements));
};

// One column, and one row. Unlike a plain table they take `append-object`.
struct Vbox : Table {
    INIT(Rest);
};

struct Hbox : Table {
    INIT(Rest);
};

// The stretch of a graphic that takes all the room there is.
constexpr int unlimited_stretch = 999999;

// Empty space that stretches.
struct hglue : RectangularGraphic {  // NOLINT(readability-identifier-naming): the language's name
    INIT();
};

struct Nothing : RectangularGraphic {
    INIT();
};

}  // namespace vorn
