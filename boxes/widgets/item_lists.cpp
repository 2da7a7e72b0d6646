#include "boxes/widgets/item_lists.h"

#include "boxes/text/raster_box.h"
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

void declare_item_lists() {
    Class<"itemize", Itemize, Table>()
        .field("marker", &Itemize::marker)
        .init<init_itemize>()
        .override<append_marked>("append-object");
    Class<"description", Description, Vbox>()
        .bit("header-next?", BIT(header_next))
        .init<init_description>()
        .override<append_in_turn>("append-object");
    Class<"enumerate", Enumerate, Table>().init<init_enumerate>().override<append_numbered>("append-object");
}

}  // namespace vorn
