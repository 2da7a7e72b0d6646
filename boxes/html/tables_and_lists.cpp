// Cells and items need no end tags: their pieces are collected until the next one begins.
#include <algorithm>

#include "boxes/core/table.h"
#include "boxes/documents/text_forms.h"
#include "boxes/html/handlers.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/raster_text.h"
#include "boxes/widgets/item_lists.h"
#include "kernel/buffer.h"

namespace vorn {

PROCEDURE(rasterize, Graphic*(Any piece));
PROCEDURE(dump_table_data, Graphic*(Buffer* pieces));
PROCEDURE(parse_list, Graphic*(InputPort* port, HtmlState* state, Graphic* list, Symbol* tag));

Graphic* rasterize_body(Any piece) {
    return piece.is<Text*>() ? make<RasterText>(piece.as<Text*>()) : piece.as<Graphic*>();
}

static bool is_blank(Any piece) { return piece.is<Text*>() && all_whitespace(piece.as<Text*>()); }

// A table begins a line and ends one, as a block does, but with no space above or below it.
static Graphic* on_lines_of_its_own(Table* table) { return make<RasterBox>(br(), table, br()); }

static Table* table_on_lines_of_its_own(Any piece) {
    auto* lines = try_cast<RasterBox>(piece.try_as<Graphic*>());
    Graphic* before = lines ? lines->children : nullptr;
    Graphic* table = before ? before->next : nullptr;
    if (!table || !table->next || table->next->next || !is_a<ParaSep>(before) || !is_a<ParaSep>(table->next))
        return nullptr;
    return try_cast<Table>(table);
}

// A cell or an item that holds a table and nothing else but white space needs no lines around the table,
// which would only leave an empty line above it.
static void take_lone_table_from_its_lines(Buffer* pieces) {
    Any* lone = nullptr;
    for (Any& piece : *pieces) {
        if (is_blank(piece)) continue;
        if (lone) return;
        lone = &piece;
    }
    Table* table = lone ? table_on_lines_of_its_own(*lone) : nullptr;
    if (!table) return;
    table->parent->remove_object(table);
    *lone = table;
}

// Empties the buffer into one graphic; null if there was only white space.
Graphic* dump_table_data_body(Buffer* pieces) {
    take_lone_table_from_its_lines(pieces);
    Graphic* result = nullptr;
    if (!std::ranges::all_of(*pieces, is_blank)) {
        result = pieces->len == 1 ? rasterize(pieces->aref(0)) : make<RasterBox>();
        if (pieces->len > 1)
            for (Any piece : *pieces) result->append_object(rasterize(piece));
    }
    pieces->len = 0;
    return result;
}

// Collects pieces up to the element's own end tag, or what else ends it. `divide` sees each start tag first,
// and answers whether it has read it: so the table or list takes its cells, rows or items, also those that
// end an element inside the one before.
static void read_divided(InputPort* port, HtmlState* state, Symbol* name, Buffer* pieces,
                         const auto& divide) {
    Symbol* element = take_element_name(state, name);
    state->open_elements = cons(element, state->open_elements);
    while (true) {
        Symbol* tag = take_next_start(state);
        if (!tag) {
            read_running_text(port, [=](Text* text) { pieces->put(text); });
            if (port->PeekCh() == end_of_input) break;
            if (Symbol* ended = read_end_tag_if_next(port)) {
                if (ended == element || (!takes_end_tag(element, ended) && leaves_for_outer(state, ended)))
                    break;
                continue;
            }
            tag = read_tag(port);
        }
        if (divide(tag)) continue;
        if (divides_outer(state, tag)) break;
        if (pieces->len > 0 && begins_paragraph(tag)) pieces->put(para_sep_token);
        if (const Any piece = parse_element(port, state, tag); !piece.is_void()) pieces->put(piece);
        if (Symbol* ended = state->ending) {
            if (!takes_end_tag(element, ended)) break;
            state->ending = nullptr;
            if (ended == element) break;
        }
        if (Symbol* started = state->dividing) {
            if (!is_division_of(element, started)) break;
            state->dividing = nullptr;
            divide(started);
        }
    }
    state->open_elements = state->open_elements->rest;
}

static bool read_has_border(InputPort* port) {
    bool has_border = false;
    read_attributes(port, [&](Symbol* name) {
        if (name != "border"_sym) return false;
        has_border = !has_value_next(port) || read_integer_value(port) != 0;
        return true;
    });
    return has_border;
}

namespace {

struct TableReader {
    InputPort* port;
    Table* table;
    Buffer* pieces = get_buffer();
    int row = -1;
    int column = -1;
    Symbol* valign = nullptr;

    // What comes before the first tr or td gets a row or cell of its own.
    void place_pending_cell() {
        Graphic* cell = dump_table_data(pieces);
        if (!cell) return;
        row = std::max(row, 0);
        column = std::max(column, 0);
        if (valign) cell->set_property("valign"_key = valign);
        table->add_object(cell, row, column, "hspan"_key = 1, "vspan"_key = 1);
    }

    // HTML's names for where a cell stands in its row, in any case; any other leaves the cell as it is.
    static Symbol* vertical_alignment(Symbol* value) {
        if (is_one_of(value, "top"_sym, "baseline"_sym)) return "top"_sym;
        if (is_one_of(value, "middle"_sym, "center"_sym)) return "center"_sym;
        return value == "bottom"_sym ? value : nullptr;
    }

    void start_row() {
        ++row;
        column = -1;
        valign = nullptr;
        read_attributes(port, [&](Symbol* name) {
            if (name == "valign"_sym) valign = vertical_alignment(read_keyword_value(port));
            return name == "valign"_sym;
        });
    }

    void start_cell() {
        ++column;
        ignore_attributes(port);
    }

    bool divide(Symbol* tag) {
        if (!is_one_of(tag, "tr"_sym, "td"_sym, "th"_sym)) return false;
        place_pending_cell();
        tag == "tr"_sym ? start_row() : start_cell();
        return true;
    }
};

struct ListReader {
    InputPort* port;
    Graphic* list;
    Symbol* element;
    Buffer* pieces = get_buffer();
    int items = 0;  // a definition list takes them as term, definition, term and so on

    void append(Graphic* item) {
        list->append_object(item);
        ++items;
    }

    void place_pending_item() {
        if (Graphic* item = dump_table_data(pieces)) append(item);
    }

    bool divide(Symbol* tag) {
        const bool is_dropped_break = tag == "p"_sym && element != "dl"_sym;
        if (!is_dropped_break && !is_one_of(tag, "li"_sym, "dt"_sym, "dd"_sym)) return false;
        if (!is_dropped_break) place_pending_item();
        // A term or a definition that is not there has an empty place, so that the two keep alternating. Text
        // before a definition, with no term of its own, stands in the term's place.
        const bool is_term_next = items % 2 == 0;
        if (is_one_of(tag, "dt"_sym, "dd"_sym) && is_term_next != (tag == "dt"_sym))
            append(Any(""_text).as<Graphic*>());
        ignore_attributes(port);
        return true;
    }
};

}  // namespace

static Graphic* parse_table(InputPort* port, HtmlState* state) {
    const int border = read_has_border(port) ? 2 : 0;
    TableReader reader{port,
                       make<Table>("spacing"_key = 2, "cell-margin"_key = 2, "cell-border-width"_key = border,
                                   "cell-border-style"_key = "sunken"_sym)};
    read_divided(port, state, "table"_sym, reader.pieces, [&](Symbol* tag) { return reader.divide(tag); });
    reader.place_pending_cell();
    release_buffer(reader.pieces);
    return on_lines_of_its_own(reader.table);
}

// The choices of a form's list, each on a line of its own, for the page shows a form's text and not its
// controls.
static Graphic* parse_select(InputPort* port, HtmlState* state) {
    ignore_attributes(port);
    auto* choices = make<RasterBox>(br());
    Buffer* pieces = get_buffer();
    const auto place_pending_choice = [=] {
        if (Graphic* choice = dump_table_data(pieces)) {
            choices->append_object(choice);
            choices->append_object(br());
        }
    };
    read_divided(port, state, "select"_sym, pieces, [=](Symbol* tag) {
        if (!is_one_of(tag, "option"_sym, "optgroup"_sym)) return false;
        place_pending_choice();
        ignore_attributes(port);
        return true;
    });
    place_pending_choice();
    release_buffer(pieces);
    return choices;
}

// A list's item, a table's row or cell, or a choice, where no list, table or form's list is open to take it,
// starts a line.
static Graphic* parse_stray_division(InputPort* port, HtmlState*) {
    ignore_attributes(port);
    return br();
}

Graphic* parse_list_body(InputPort* port, HtmlState* state, Graphic* list, Symbol* element) {
    ignore_attributes(port);
    ListReader reader{port, list, element};
    read_divided(port, state, element, reader.pieces, [&](Symbol* tag) { return reader.divide(tag); });
    reader.place_pending_item();
    release_buffer(reader.pieces);
    return paragraph_expander(make<ParaSep>(), " "_text, list, " "_text, make<ParaSep>()).as<Graphic*>();
}

template <class ListClass, Name tag>
static Graphic* parse_list_of(InputPort* port, HtmlState* state) {
    return parse_list(port, state, make<ListClass>(), operator""_sym<tag>());
}

void declare_html_tables_and_lists() {
    define(rasterize, "rasterize");
    define(dump_table_data, "dump-table-data");
    define(parse_list, "parse-list");
    define_tag_handler<parse_table>("parse-table", {"table"_sym});
    define_tag_handler<parse_select>("parse-select", {"select"_sym});
    define_tag_handler<parse_stray_division>(
        "parse-stray-division",
        {"li"_sym, "dt"_sym, "dd"_sym, "tr"_sym, "td"_sym, "th"_sym, "option"_sym, "optgroup"_sym});
    define_tag_handler<parse_list_of<Itemize, "ul">>("parse-ul", {"ul"_sym}, Flow::block);
    define_tag_handler<parse_list_of<Itemize, "menu">>("parse-menu", {"menu"_sym}, Flow::block);
    define_tag_handler<parse_list_of<Enumerate, "ol">>("parse-ol", {"ol"_sym}, Flow::block);
    define_tag_handler<parse_list_of<Description, "dl">>("parse-dl", {"dl"_sym}, Flow::block);
}

}  // namespace vorn
