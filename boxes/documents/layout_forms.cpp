#include "boxes/documents/layout_forms.h"

#include "boxes/documents/file_box.h"
#include "kernel/any_ops.h"

namespace vorn {

constexpr int default_spacing = 5;

Hbox* hbox_body(Rest rest) { return make<Hbox>(rest); }
Vbox* vbox_body(Rest rest) { return make<Vbox>(rest); }

template <class BoxClass>
static BoxClass* spaced(BoxClass* box, Key<int> spacing) {
    const int pixels = spacing.value_or(default_spacing);
    box->set_property("spacing"_key = pixels, "margin"_key = pixels);
    return box;
}

Hbox* spaced_hbox_body(Key<int, "spacing"> spacing, Rest rest) { return spaced(hbox(rest), spacing); }
Vbox* spaced_vbox_body(Key<int, "spacing"> spacing, Rest rest) { return spaced(vbox(rest), spacing); }

Graphic* center_body(Rest rest) {
    return make<Hbox>("spacing"_key = default_spacing, "margin"_key = default_spacing, make<hglue>(), rest,
                      make<hglue>());
}

Frame* frame_body(Graphic* content, Rest rest) {
    return make<Frame>(content, "border-width"_key = 2, "border-style"_key = "black"_sym, rest);
}

Vector* row_body(Rest cells) { return copy_vector(cells.vector); }

Table* table_body(Rest rows) { return make_table(rows.vector, true); }
Table* layout_table_body(Rest rows) { return make_table(rows.vector, false); }

// A cell is shown as a value on a page is, so a word in a row is a number and never a reference.
static void add_row(Table* grid, int row_number, Any entry) {
    if (!entry.is<Vector*>()) error("Bad table entry ", entry);
    int column = 0;
    for (Any cell : *entry.as<Vector*>()) grid->add_object(obj_to_graphic(cell), row_number, column++);
}

Table* make_table_body(Vector* rows, int bordered) {
    auto* grid = make<Table>();
    if (bordered)
        grid->set_property("spacing"_key = 2, "cell-margin"_key = 2, "cell-border-width"_key = 2,
                           "cell-border-style"_key = "sunken"_sym);

    for (int i = 0; i < rows->length;) {
        if (const int taken = take_keyword(grid, rows, i)) {
            i += taken;
        } else {
            add_row(grid, i, rows->at(i));
            ++i;
        }
    }
    return grid;
}

static Graphic* file_box(Any file_or_name) { return make<FileBox>(file_or_name); }

void declare_layout_forms() {
    define(frame, "frame");
    define(center, "center");
    define(vbox, "vbox");
    define(spaced_vbox, "spaced-vbox");
    define(hbox, "hbox");
    define(spaced_hbox, "spaced-hbox");
    define(row, "row");
    define(table, "table");
    define(layout_table, "layout-table");
    define(make_table, "make-table");
    define<file_box>("file-box");
}

}  // namespace vorn
