#include "boxes/widgets/item_lists.h"

#include <utility>

#include "boxes/text/raster_box.h"
#include "boxes/widgets/markers.h"
#include "kernel/string_buffer.h"

namespace vorn {

constexpr int default_spacing = 5;

static Graphic* append_row(Table* list, Graphic* marker, Graphic* item) {
    const int row = list->nrows;
    if (marker) list->add_object(marker, row, 0);
    return list->add_object(item, row, marker ? 1 : 0);
}

static void init_itemize(Itemize* self, Key<int> spacing, Key<Graphic*> marker, Rest rest) {
    self->marker = marker.supplied ? marker.value() : make<ListItemMarker>();
    self->Table::init(rest, "spacing"_key = spacing.value_or(default_spacing));
}

static Graphic* append_marked(Itemize* self, Graphic* item) {
    return append_row(self, self->marker ? self->marker->clone_graphic() : nullptr, item);
}

static void init_description(Description* self, Rest rest) {
    self->header_next = true;
    self->Vbox::init(rest);
}

static Graphic* append_in_turn(Description* self, Graphic* item) {
    self->append_object.of<Vbox>(self->header_next ? item : make<IndentedBox>(item));
    self->header_next = !self->header_next;
    return item;
}

static void init_enumerate(Enumerate* self, Key<int> cell_border_width, Key<int> spacing, Rest rest) {
    self->Table::init(rest, "cell-border-width"_key = cell_border_width.value(),
                      "spacing"_key = spacing.value_or(default_spacing));
}

static Graphic* append_numbered(Enumerate* self, Graphic* item) {
    return append_row(self, obj_to_graphic(self->nrows + 1), item);
}

// Selecting

// Whether a point of the list comes at or after the start of the child, reading row by row.
static bool reaches(const Graphic* child, int x, int y) {
    return y >= child->y && (x >= child->x || y >= child->y + child->graphic_get_height());
}

// Where a selection that ends at the point ends; a point before every element stands for the first.
static Graphic* element_reached(Table* list, int x, int y) {
    Graphic* reached = list->children;
    for (Graphic* child : list->each_child())
        if (reaches(child, x, y)) reached = child;
    return reached;
}

template <class List, class Visit>
static void for_selected_elements(List* self, const Visit& visit) {
    if (!self->first_selected) return;
    for (Graphic* child : chain(self->first_selected)) {
        if (auto* selectable = try_cast<RasterSelectable>(child)) visit(child, selectable);
        if (child == self->last_selected) break;
    }
}

template <class List>
static void deselected(List* self) {
    for_selected_elements(self, [](Graphic*, RasterSelectable* selectable) { selectable->deselected(); });
    self->first_selected = self->last_selected = nullptr;
}

template <class List>
static void selected(List* self, int start_x, int start_y, int stop_x, int stop_y) {
    self->selection->deselected();
    if (!self->children) return;
    Graphic* first = element_reached(self, start_x, start_y);
    Graphic* last = element_reached(self, stop_x, stop_y);
    for (Graphic* child : chain(last))
        if (child == first) std::swap(first, last);
    self->first_selected = first;
    self->last_selected = last;
    for_selected_elements(self, [=](Graphic* child, RasterSelectable* selectable) {
        const int dx = child->x_origin - child->x;
        const int dy = child->y_origin - child->y;
        selectable->selected(start_x + dx, start_y + dy, stop_x + dx, stop_y + dy);
    });
}

// Each row of the list is a line of the copy.
template <class List>
static Text* copy_text(List* self) {
    return build_text([=](StringBuffer* buffer) {
        int row_y = self->first_selected ? self->first_selected->y : 0;
        for_selected_elements(self, [&](Graphic* child, RasterSelectable* selectable) {
            Text* text = selectable->copy_text();
            if (!text || text->length == 0) return;
            if (child->y != row_y && buffer->len > 0) buffer->append('\n');
            row_y = child->y;
            buffer->append(text->view());
        });
    });
}

// Registers the fields of a selection, which come last in the struct, and what it does.
template <class List>
static auto&& declare_selection(auto&& list_class) {
    return list_class.field("first-selected", &List::first_selected)
        .field("last-selected", &List::last_selected)
        .base(&List::selection)
        .template override<selected<List>>("selected")
        .template override<deselected<List>>("deselected")
        .template override<copy_text<List>>("copy-text");
}

void declare_item_lists() {
    declare_selection<Itemize>(Class<"itemize", Itemize, Table>().field("marker", &Itemize::marker))
        .init<init_itemize>()
        .override<append_marked>("append-object");
    Class<"description", Description, Vbox>()
        .bit("header-next?", BIT(header_next))
        .init<init_description>()
        .override<append_in_turn>("append-object");
    declare_selection<Enumerate>(Class<"enumerate", Enumerate, Table>())
        .init<init_enumerate>()
        .override<append_numbered>("append-object");
}

}  // namespace vorn
