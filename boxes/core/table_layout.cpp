#include "boxes/core/table_layout.h"

#include <algorithm>

#include "boxes/core/window_edge.h"
#include "gui/graphic_context.h"

namespace vorn::table_layout {

namespace {

// What lies between the elements.
struct Spacing {
    int between_cells;
    int cell_border;
    int cell_margin;

    explicit Spacing(const Table* table)
        : between_cells(table->local_property<int>("spacing"_sym)),
          cell_border(table->local_property<int>("cell-border-width"_sym)),
          cell_margin(table->local_property<int>("cell-margin"_sym)) {}

    int inset() const { return cell_border + cell_margin; }
    int gap() const { return between_cells + 2 * inset(); }
    int total_for(int cells) const { return cells > 0 ? cells * gap() - between_cells : 0; }
};

struct RowMetrics {
    int ascent = 0;
    int descent = 0;

    int height() const { return ascent + descent; }
};

}  // namespace

static Graphic* element_of(const Cell* cell) {
    if (cell->corner) error("Spanning is broken: cannot lay out row ", cell->row, ", column ", cell->col);
    return cell->element;
}

template <class Visit>
static void for_each_in_column(TableColumn* column, const Visit& visit) {
    for (Cell* cell : chain(column->elements))
        if (Graphic* element = element_of(cell)) visit(element);
}

template <class Visit>
static void for_each_in_row(Table* table, int row, const Visit& visit) {
    for (TableColumn* column : chain(table->columns))
        if (Cell* cell = column->cell_at(row))
            if (Graphic* element = element_of(cell)) visit(element);
}

// Visits the columns that take room, each with the x of its contents.
template <class Visit>
static void for_each_column(Table* table, Spacing spacing, const Visit& visit) {
    int x = spacing.inset();
    for (TableColumn* column : chain(table->columns)) {
        if (!column->elements) continue;
        visit(column, x);
        x += column->width + spacing.gap();
    }
}

// Rounds a negative share upwards.
static int share_of(int amount, int part, int whole) {
    if (amount == 0 || whole == 0) return amount;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<int>(static_cast<double>(part) * amount / whole + 0.5);
}

void request_column_widths(Table* self) {
    for (TableColumn* column : chain(self->columns)) {
        int min_width = 0;
        int max_width = 0;
        for_each_in_column(column, [&](Graphic* element) {
            element->graphic_request_width();
            min_width = std::max(min_width, element->graphic_min_width);
            max_width = std::max(max_width, element->graphic_max_width());
        });
        column->min_width = min_width;
        column->h_stretch = max_width - min_width;
    }
}

void request_width(Table* self) {
    self->request_column_widths();
    self->total_min_width = 0;
    self->h_stretch = 0;
    for (TableColumn* column : chain(self->columns)) {
        self->total_min_width += column->min_width;
        self->h_stretch += column->h_stretch;
    }
    self->min_width = self->total_min_width + Spacing(self).total_for(self->ncols);
}

// A surplus is shared by stretch, and a shortfall by minimum width. Each share is taken from what is left, so
// that rounding errors do not add up.
static void share_width_among_columns(Table* table, int width) {
    int extra = width - table->min_width;
    int stretch = table->h_stretch;
    int minimum = table->total_min_width;
    for (TableColumn* column : chain(table->columns)) {
        const int share = extra > 0 ? share_of(extra, column->h_stretch, stretch)
                                    : share_of(extra, column->min_width, minimum);
        column->width = column->min_width + share;
        extra -= share;
        stretch -= column->h_stretch;
        minimum -= column->min_width;
    }
}

static int indent_for(Any alignment, int free_width) {
    if (alignment == "right"_sym) return free_width;
    if (alignment == "center"_sym) return free_width / 2;
    return 0;
}

static int least_column_stretch(const Table* table) {
    int least = table->columns ? table->columns->v_stretch : 0;
    for (TableColumn* column : chain(table->columns)) least = std::min(least, column->v_stretch);
    return least;
}

void set_width(Table* self, int width) {
    self->width = std::min(self->max_width(), width);
    share_width_among_columns(self, self->width);

    const Any alignment = self->get_property_local("cell-halign"_sym);
    for (TableColumn* column : chain(self->columns)) column->v_stretch = 0;
    for_each_column(self, Spacing(self), [&](TableColumn* column, int x) {
        window_edge::with_room_from(x - self->x_origin, [&] {
            for_each_in_column(column, [&](Graphic* element) {
                element->graphic_set_width(window_edge::fitting_width(
                    element, std::min(column->width, element->graphic_max_width())));
                const int free_width = column->width - element->graphic_get_width();
                element->set_position("x"_key = x + indent_for(alignment, free_width));
                column->v_stretch += element->graphic_v_stretch;
            });
        });
    });

    self->compute_vertical_data(false);
    self->v_stretch = least_column_stretch(self);
}

void stretch_vertical(Table* self, int extra_height) {
    for (TableColumn* column : chain(self->columns)) {
        int extra = extra_height;
        int stretch = column->v_stretch;
        for_each_in_column(column, [&](Graphic* element) {
            const int share = share_of(extra, element->graphic_v_stretch, stretch);
            element->graphic_stretch_vertical(share);
            extra -= share;
            stretch -= element->graphic_v_stretch;
        });
    }
    self->compute_vertical_data(true);
}

// Cells with negative numbers make rows above row 0.
static int first_row_of(const Table* table) {
    int first = 0;
    for (TableColumn* column : chain(table->columns))
        if (column->elements) first = std::min(first, column->elements->row);
    return first;
}

static RowMetrics measure_row(Table* table, int row) {
    RowMetrics metrics;
    for_each_in_row(table, row, [&](Graphic* element) {
        const int ascent = element->min_f_ascent;
        metrics.ascent = std::max(metrics.ascent, ascent);
        metrics.descent = std::max(metrics.descent, element->graphic_get_min_height() - ascent);
    });
    return metrics;
}

// Every element stands on the row's baseline and reaches down to its bottom.
static void position_row(Table* table, int row, RowMetrics metrics, int y) {
    for_each_in_row(table, row, [&](Graphic* element) {
        element->graphic_set_vertical("f-ascent"_key = metrics.ascent);
        const int shortfall = metrics.height() - element->graphic_get_height();
        element->graphic_set_vertical("l-descent"_key = element->l_descent + shortfall);
        element->set_position("y"_key = y);
    });
}

void compute_vertical_data(Table* self, int position_elements) {
    const Spacing spacing(self);
    const int first_row = first_row_of(self);
    int y = spacing.inset();
    self->ascent = 0;
    self->descent = 0;
    for (int row = first_row; row < self->nrows; ++row) {
        const RowMetrics metrics = measure_row(self, row);
        if (position_elements) position_row(self, row, metrics, y);
        if (row == first_row) self->ascent = y + metrics.ascent;
        self->descent = y + metrics.height() + spacing.inset() - self->ascent;
        y += metrics.height() + spacing.gap();
    }
}

// Every table in a nest of them is drawn on each repaint, and both colours are inherited from as far up as
// the page, so they are read together in one climb.
void draw(Table* self, GraphicContext* gc) {
    const Spacing spacing(self);
    Symbol* const names[] = {"background"_sym, "cell-background"_sym};
    Any colours[std::size(names)];
    get_properties(self, names, colours);
    const auto [background, cell_background] = colours;
    FColor* fill = cell_background == background ? nullptr : cell_background.try_as<FColor*>();
    Symbol* style = self->local_property("cell-border-style"_sym, "none"_sym);
    const bool has_borders = style != "none"_sym && spacing.cell_border > 0;
    if (!fill && !has_borders) return;

    FRect* clip = gc->get_clip_rect();
    const int inset = spacing.inset();
    const int border = spacing.cell_border;
    for_each_column(self, spacing, [&](TableColumn* column, int x) {
        const int left = x - inset;
        const int right = x + column->width + inset;
        for_each_in_column(column, [&](Graphic* element) {
            const int top = element->y - inset;
            const int bottom = element->y + element->graphic_get_height() + inset;
            if (bottom <= clip->top || top >= clip->bottom) return;
            if (has_borders)
                gc->draw_bevel_rect(left, top, right, bottom, style, border, any_to_color(background));
            if (fill) gc->fill_rect(left + border, top + border, right - border, bottom - border, fill);
        });
    });
    clip->free();
}

}  // namespace vorn::table_layout
