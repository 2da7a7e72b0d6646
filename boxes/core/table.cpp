#include "boxes/core/table.h"

#include <algorithm>

#include "boxes/core/table_layout.h"

namespace vorn {

static void init_cell(Cell* self, int row, int col) {
    self->next = nullptr;
    self->row = row;
    self->col = col;
    self->element = nullptr;
    self->corner = nullptr;
}

static void init_column(TableColumn* self, int col) { self->col = col; }

static int column_max_width(TableColumn* self) { return self->min_width + self->h_stretch; }

Cell* TableColumn::cell_at_or_above(int row) {
    Cell* cell = last_found && last_found->row <= row ? last_found : elements;
    if (!cell || cell->row > row) return nullptr;
    while (cell->next && cell->next->row <= row) cell = cell->next;
    return last_found = cell;
}

Cell* TableColumn::cell_at(int row) {
    Cell* cell = cell_at_or_above(row);
    return cell && cell->row == row ? cell : nullptr;
}

static Cell*& link_to_row(TableColumn* column, int row) {
    Cell* above = column->cell_at_or_above(row - 1);
    return above ? above->next : column->elements;
}

static TableColumn* existing_column(Table* table, int col) {
    for (TableColumn* column : chain(table->columns))
        if (column->col == col) return column;
    return nullptr;
}

template <class Test>
static Cell* first_cell_whose_element(Table* table, const Test& passes) {
    for (TableColumn* column : chain(table->columns))
        for (Cell* cell : chain(column->elements))
            if (cell->element && passes(cell->element)) return cell;
    return nullptr;
}

static Cell* cell_holding(Table* table, Graphic* element) {
    Cell* cell = first_cell_whose_element(table, [=](Graphic* held) { return same_object(held, element); });
    if (!cell) error("removing object not in table ", element);
    return cell;
}

static void property_changed(Table* self, Symbol* name, Any value) {
    if (is_one_of(name, "cell-border-width"_sym, "spacing"_sym, "cell-margin"_sym)) self->invalidate_layout();
    self->property_changed.of<RectangularGraphic>(name, value);
}

static TableColumn* find_column(Table* self, int col) {
    TableColumn** link = &self->columns;
    while (*link && (*link)->col < col) link = &(*link)->next;
    if (!*link || (*link)->col != col) {
        auto* column = make<TableColumn>(col);
        column->next = *link;
        *link = column;
    }
    return *link;
}

static Values<Cell*, TableColumn*> find_cell(Table* self, int row, int col, Key<Cell*> spare) {
    self->nrows = std::max(self->nrows, row + 1);
    self->ncols = std::max(self->ncols, col + 1);
    TableColumn* column = self->FindColumn(col);
    if (Cell* cell = column->cell_at(row)) return {cell, column};

    Cell* cell = spare.value() ? spare.value() : allocate<Cell>();
    cell->Cell::init(row, col);
    Cell*& link = link_to_row(column, row);
    cell->next = link;
    link = cell;
    return {cell, column};
}

static Graphic* aref(Table* self, int row, int col) {
    TableColumn* column = existing_column(self, col);
    Cell* cell = column ? column->cell_at(row) : nullptr;
    return cell ? cell->element : nullptr;
}

static Cell* coord_to_element(Table* self, int x, int y) {
    return first_cell_whose_element(self, [=](Graphic* element) {
        return element->clip_rect()->contains_point(self->to_window_x(x), self->to_window_y(y));
    });
}

static void remove_element(Table* self, Cell* cell) {
    TableColumn* column = existing_column(self, cell->col);
    if (!column) return;
    Cell*& link = link_to_row(column, cell->row);
    if (link != cell) return;
    link = cell->next;
    if (column->last_found == cell) column->last_found = nullptr;
}

// Answers the cell at the other corner if that has thereby left the table.
static Cell* end_span(Table* table, Cell* cell) {
    Cell* corner = cell->corner;
    if (!corner) return nullptr;
    cell->corner = corner->corner = nullptr;
    if (corner->element) return nullptr;
    table->RemoveElement(corner);
    return corner;
}

static void set_span(Table* table, Cell* cell, Key<int> hspan, Key<int> vspan) {
    Cell* spare = end_span(table, cell);
    const int last_row = cell->row + std::max(vspan.value(), 1) - 1;
    const int last_col = cell->col + std::max(hspan.value(), 1) - 1;
    if (last_row == cell->row && last_col == cell->col) return;
    cell->corner = table->FindCell(last_row, last_col, "spare"_key = spare).first;
    cell->corner->corner = cell;
}

static Graphic* add_object(Table* self, Graphic* element, int row, int col, Key<int> hspan, Key<int> vspan,
                           Key<int> recompute) {
    // This comes first, because the cell that the element leaves may be the very one it is going to.
    if (element && element->parent) element->parent->remove_object(element);

    Cell* cell = self->FindCell(row, col).first;
    if (Graphic* displaced = std::exchange(cell->element, nullptr))
        self->remove_object.of<Graphic>(displaced);
    element = cell->element = self->append_object.of<Graphic>(element);
    set_span(self, cell, hspan, vspan);
    if (recompute.value_or(true)) self->invalidate_layout();
    return element;
}

static void resize_element(Table* self, int row, int col, Key<int> hspan, Key<int> vspan,
                           Key<int> recompute) {
    set_span(self, self->FindCell(row, col).first, hspan, vspan);
    if (recompute.value_or(true)) self->invalidate_layout();
}

static Graphic* refuse_to_append(Table*, Graphic*) {
    error("Do not call append-object on tables; use add-object instead");
}

static void remove_cell(Table* table, Cell* cell) {
    end_span(table, cell);
    table->RemoveElement(cell);
    if (cell->element) table->remove_object.of<Graphic>(cell->element);
    table->invalidate_layout();
}

static void remove_object(Table* self, Graphic* element) { remove_cell(self, cell_holding(self, element)); }

static Graphic* replace_object(Table* self, Graphic* old_element, Graphic* new_element) {
    Cell* cell = cell_holding(self, old_element);
    remove_cell(self, cell);
    return self->add_object(new_element, cell->row, cell->col);
}

static void remove_row(Table* self, int row) {
    if (row < 0 || row >= self->nrows) return;
    for (TableColumn* column : chain(self->columns)) {
        Cell* cell = column->cell_at(row);
        if (cell && cell->element)
            self->remove_object(cell->element);
        else if (cell)
            remove_cell(self, cell);
    }
    for (TableColumn* column : chain(self->columns))
        for (Cell* cell : chain(column->elements))
            if (cell->row > row) --cell->row;
    --self->nrows;
    self->invalidate_layout();
}

static int max_width(Table* self) { return self->min_width + self->h_stretch; }

namespace {

// Pairs the children of a graphic with those of its clone. A search goes on from the last one, because the
// elements of a column were nearly always added from the top down.
class ClonedChildren {
public:
    ClonedChildren(const Graphic* source, const Graphic* clone) : source(source), clone(clone) {}

    Graphic* clone_of(const Graphic* child) {
        if (advance_to(child)) return cloned;
        original = source->children;
        cloned = clone->children;
        return advance_to(child) ? cloned : nullptr;
    }

private:
    bool advance_to(const Graphic* child) {
        for (; original && cloned; original = original->next, cloned = cloned->next)
            if (original == child) return true;
        return false;
    }

    const Graphic* source;
    const Graphic* clone;
    Graphic* original = nullptr;
    Graphic* cloned = nullptr;
};

}  // namespace

static Graphic* clone_graphic(Table* self) {
    auto* clone = cast<Table>(self->clone_graphic.of<RectangularGraphic>());
    ClonedChildren children(self, clone);
    clone->columns = nullptr;
    for (TableColumn* column : chain(self->columns)) {
        for (Cell* cell : chain(column->elements)) {
            Cell* copy = clone->FindCell(cell->row, cell->col).first;
            if (cell->element) copy->element = children.clone_of(cell->element);
            if (cell->corner) copy->corner = clone->FindCell(cell->corner->row, cell->corner->col).first;
        }
    }
    return clone;
}

static Graphic* append_row(Vbox* self, Graphic* element) { return self->add_object(element, self->nrows, 0); }

static Graphic* append_column(Hbox* self, Graphic* element) {
    return self->add_object(element, 0, self->ncols);
}

static void init_empty(RectangularGraphic* self) { self->RectangularGraphic::init(); }

static void request_all_width(hglue* self) {
    self->min_width = 0;
    self->h_stretch = unlimited_stretch;
}

void declare_table() {
    Class<"Cell", Cell>()
        .field("next", &Cell::next)
        .field("row", &Cell::row)
        .field("col", &Cell::col)
        .field("element", &Cell::element)
        .field("corner", &Cell::corner)
        .init<init_cell>();

    Class<"TableColumn", TableColumn>()
        .field("next", &TableColumn::next)
        .field("col", &TableColumn::col)
        .field("elements", &TableColumn::elements)
        .field("min-width", &TableColumn::min_width)
        .field("h-stretch", &TableColumn::h_stretch)
        .field("v-stretch", &TableColumn::v_stretch)
        .field("width", &TableColumn::width)
        .field("last-found", &TableColumn::last_found, BA_PRIVATE)
        .init<init_column>()
        .method<&TableColumn::max_width, column_max_width>("max-width");

    Class<"Table", Table, RectangularGraphic>()
        .field("columns", &Table::columns)
        .field("nrows", &Table::nrows)
        .field("ncols", &Table::ncols)
        .field("total-min-width", &Table::total_min_width)
        .init<init_as<RectangularGraphic>>()
        .override<property_changed>("property-changed")
        .override<clone_graphic>("clone-graphic")
        .override<refuse_to_append>("append-object")
        .override<remove_object>("remove-object")
        .override<replace_object>("replace-object")
        .override<table_layout::draw>("draw")
        .override<table_layout::request_width>("rectangular-request-width")
        .override<table_layout::set_width>("rectangular-set-width")
        .override<table_layout::stretch_vertical>("rectangular-stretch-vertical")
        .method<&Table::CoordToElement, coord_to_element>("CoordToElement")
        .method<&Table::FindColumn, find_column>("FindColumn")
        .method<&Table::FindCell, find_cell>("FindCell")
        .method<&Table::aref, aref>("aref")
        .method<&Table::RemoveElement, remove_element>("RemoveElement")
        .method<&Table::add_object, add_object>("add-object")
        .method<&Table::ResizeElement, resize_element>("ResizeElement")
        .method<&Table::remove_row, remove_row>("remove-row")
        .method<&Table::request_column_widths, table_layout::request_column_widths>("request-column-widths")
        .method<&Table::max_width, max_width>("max-width")
        .method<&Table::compute_vertical_data, table_layout::compute_vertical_data>("compute-vertical-data");

    Class<"Vbox", Vbox, Table>().init<init_as<Table>>().override<append_row>("append-object");
    Class<"Hbox", Hbox, Table>().init<init_as<Table>>().override<append_column>("append-object");

    Class<"hglue", hglue, RectangularGraphic>()
        .init<init_empty>()
        .override<do_nothing>("draw")
        .override<request_all_width>("rectangular-request-width")
        .override<do_nothing>("rectangular-set-width");

    Class<"Nothing", Nothing, RectangularGraphic>()
        .init<init_empty>()
        .override<do_nothing>("draw")
        .override<do_nothing>("rectangular-request-width")
        .override<do_nothing>("rectangular-set-width");
}

}  // namespace vorn
