#include "boxes/widgets/item_lists.h"

#include "boxes/text/raster_box.h"
#include "boxes/text/selected_graphics.h"
#include "boxes/widgets/markers.h"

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

// Selecting, as any graphic that holds others is selected, but in fields of the list's own

template <class List>
static SelectedChildren selected_elements(const List* self) {
    return {self->first_selected, self->last_selected};
}

template <class List>
static void deselected(List* self) {
    deselect_children(selected_elements(self));
    self->first_selected = self->last_selected = nullptr;
}

template <class List>
static void selected(List* self, int start_x, int start_y, int stop_x, int stop_y) {
    self->selection->deselected();
    if (!self->children) return;
    const SelectedChildren elements = children_between(self, start_x, start_y, stop_x, stop_y);
    self->first_selected = elements.first;
    self->last_selected = elements.last;
    select_children(elements, start_x, start_y, stop_x, stop_y);
}

// Each row of the list is a line of the copy.
template <class List>
static Text* copy_text(List* self) {
    return copied_text([=](CopiedText& copy) { copy_rows(selected_elements(self), copy); });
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
