#include "boxes/text/selected_graphics.h"

#include <climits>
#include <type_traits>

#include "boxes/math/formula_text.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/raster_text.h"
#include "boxes/text/selectable_text.h"
#include "boxes/text/verbatim.h"

namespace vorn {

static bool is_white(char character) { return static_cast<unsigned char>(character) <= ' '; }

// CopiedText

void CopiedText::begin_piece() {
    if (space_pending_ && line_has_text_) buffer_->append(' ');
    space_pending_ = false;
}

void CopiedText::flowing(std::string_view text) {
    for (char character : text) {
        if (is_white(character)) {
            space_pending_ = true;
            continue;
        }
        begin_piece();
        buffer_->append(character);
        line_has_text_ = true;
    }
}

void CopiedText::verbatim(std::string_view text) {
    if (text.empty()) return;
    begin_piece();
    buffer_->append(text);
    const std::size_t last_line = text.rfind('\n');
    line_has_text_ = last_line == text.npos || last_line + 1 < text.size();
}

void CopiedText::box(std::string_view text) {
    const bool has_lines = text.find('\n') != text.npos;
    if (has_lines) end_line();
    verbatim(text);
    if (has_lines) end_line();
}

void CopiedText::end_line() {
    if (line_has_text_) buffer_->append('\n');
    line_has_text_ = space_pending_ = false;
}

void CopiedText::next_cell() {
    if (line_has_text_) buffer_->append('\t');
    space_pending_ = false;
}

// Containers

// Whether the point comes at or after the start of the child, reading row by row.
static bool reaches(const Graphic* child, int x, int y) {
    return y >= child->y && (x >= child->x || y >= child->y + child->graphic_get_height());
}

// Where a selection that ends at the point ends; a point before every child stands for the first.
static Graphic* child_reached(Graphic* container, int x, int y) {
    Graphic* reached = container->children;
    for (Graphic* child : container->each_child())
        if (reaches(child, x, y)) reached = child;
    return reached;
}

SelectedChildren children_between(Graphic* container, int start_x, int start_y, int stop_x, int stop_y) {
    Graphic* first = child_reached(container, start_x, start_y);
    Graphic* last = child_reached(container, stop_x, stop_y);
    for (Graphic* child : chain(last))
        if (child == first) std::swap(first, last);
    return {first, last};
}

template <class Visit>
static void for_each_child(SelectedChildren children, const Visit& visit) {
    if (!children.first) return;
    for (Graphic* child : chain(children.first)) {
        visit(child);
        if (child == children.last) return;
    }
}

// The points go through the window's coordinates, for a box in a line of text is placed further along than
// the child's position, which is the line's start.
void select_children(SelectedChildren children, int start_x, int start_y, int stop_x, int stop_y) {
    if (!children.first) return;
    const Graphic* parent = children.first->parent;
    for_each_child(children, [=](Graphic* child) {
        const auto local_x = [=](int x) { return child->to_local_x(parent->to_window_x(x)); };
        const auto local_y = [=](int y) { return child->to_local_y(parent->to_window_y(y)); };
        select_graphic(child, local_x(start_x), local_y(start_y), local_x(stop_x), local_y(stop_y));
    });
}

void deselect_children(SelectedChildren children) { for_each_child(children, deselect_graphic); }

static SelectedChildren selected_in(const Graphic* container) {
    return {container->get_property_local("first-selected"_sym).try_as<Graphic*>(),
            container->get_property_local("last-selected"_sym).try_as<Graphic*>()};
}

static void select_in_container(Graphic* container, int start_x, int start_y, int stop_x, int stop_y) {
    deselect_graphic(container);
    const SelectedChildren children = children_between(container, start_x, start_y, stop_x, stop_y);
    container->set_property("first-selected"_key = children.first, "last-selected"_key = children.last);
    select_children(children, start_x, start_y, stop_x, stop_y);
}

static void deselect_in_container(Graphic* container) {
    const SelectedChildren children = selected_in(container);
    if (!children.first) return;
    deselect_children(children);
    container->set_property("first-selected"_key = Any(), "last-selected"_key = Any());
}

// Any graphic

// A paragraph without children has nothing to select, and would take the points for an error.
void select_graphic(Graphic* graphic, int start_x, int start_y, int stop_x, int stop_y) {
    if (is_a<RasterBox>(graphic) && !graphic->children) return;
    if (auto* selectable = try_cast<RasterSelectable>(graphic))
        selectable->selected(start_x, start_y, stop_x, stop_y);
    else if (is_a<Verbatim>(graphic))
        highlight_between(graphic, start_x, start_y, stop_x, stop_y);
    else if (graphic->children)
        select_in_container(graphic, start_x, start_y, stop_x, stop_y);
}

void deselect_graphic(Graphic* graphic) {
    if (auto* selectable = try_cast<RasterSelectable>(graphic))
        selectable->deselected();
    else if (is_a<Verbatim>(graphic))
        remove_highlight(graphic);
    else
        deselect_in_container(graphic);
}

// Copying

static SelectedChildren selected_in_paragraph(const RasterBox* paragraph) {
    return {paragraph->first_selected, paragraph->last_selected};
}

// Whether the graphic is a paragraph that copies as every paragraph does. Its flow is then read here, so that
// the spaces and lines between its children and those around it come out as they show; a paragraph of a
// class with a copy-text of its own is asked for its text instead.
static RasterBox* plain_paragraph(Graphic* graphic) {
    auto* paragraph = try_cast<RasterBox>(graphic);
    if (!paragraph) return nullptr;
    const auto& copy = paragraph->selection->copy_text;
    using Slot = std::remove_cvref_t<decltype(copy)>;
    return copy.body_code() == Slot::slot.entry_in(type_of<RasterBox*>(), &copy)->code ? paragraph : nullptr;
}

static Text* text_of_flowing(RasterText* run) {
    Text* text = run->selection->copy_text();
    return text ? copied_text([=](CopiedText& copy) { copy.flowing(text->view()); }) : nullptr;
}

// What the selection shows of a graphic that stands by itself, read as any graphic of its class is.
static Text* text_shown(Graphic* graphic) {
    if (RasterBox* paragraph = plain_paragraph(graphic))
        return copied_text([=](CopiedText& copy) { copy_flow(selected_in_paragraph(paragraph), copy); });
    if (auto* run = try_cast<RasterText>(graphic)) return text_of_flowing(run);
    if (auto* selectable = try_cast<RasterSelectable>(graphic)) return selectable->copy_text();
    if (is_a<Verbatim>(graphic)) return highlighted_text(graphic);
    return copied_text([=](CopiedText& copy) { copy_rows(selected_in(graphic), copy); });
}

static void copy_formula(Graphic* graphic, CopiedText& copy);

// What the selection shows of a graphic that stands by itself, as a cell does.
static Text* text_of_selection(Graphic* graphic) {
    if (is_formula(graphic)) return copied_text([=](CopiedText& copy) { copy_formula(graphic, copy); });
    return text_shown(graphic);
}

// A child that has left its container since the selection was made, as the old value of a DynamicBox does,
// is no longer shown. Those that remain are reached from the first; when the last has gone, they run to the
// end of the container.
static SelectedChildren still_shown(SelectedChildren children) {
    if (!children.first || !children.first->parent) return {};
    if (children.last && children.last->parent != children.first->parent) children.last = nullptr;
    return children;
}

void copy_rows(SelectedChildren children, CopiedText& copy) {
    int row_bottom = INT_MIN;
    for_each_child(still_shown(children), [&](Graphic* child) {
        Text* text = text_of_selection(child);
        if (!text || text->length == 0) return;
        const int bottom = child->y + child->graphic_get_height();
        if (child->y >= row_bottom) {
            copy.end_line();
            row_bottom = bottom;
        } else {
            copy.next_cell();
            row_bottom = std::max(row_bottom, bottom);
        }
        copy.verbatim(text->view());
    });
}

// Whether some child of the selected ones starts below the bottom of one before it, as the rows of a column
// do.
static bool has_several_rows(SelectedChildren children) {
    int bottom = INT_MAX;
    bool several = false;
    for_each_child(children, [&](Graphic* child) {
        several = several || child->y >= bottom;
        bottom = std::min(bottom, child->y + child->graphic_get_height());
    });
    return several;
}

static bool has_pieces(const Graphic* graphic) {
    return graphic->children && !is_a<Verbatim>(graphic) && !try_cast<RasterSelectable>(graphic);
}

// A sign, a word, a number, or a box that encloses itself, as brackets and roots do, reads the same in a
// script or a fraction without parentheses.
static bool stands_alone(const Graphic* piece) {
    const FormulaSigns signs = signs_of(piece);
    if (!has_pieces(piece) || (!signs.before.empty() && !signs.after.empty())) return true;
    return !piece->children->next && stands_alone(piece->children);
}

static std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
    return text;
}

// A piece of a fraction or a script, in parentheses unless it stands alone.
static void copy_grouped(Graphic* piece, CopiedText& copy) {
    const Text* text = copied_text([=](CopiedText& own) { copy_formula(piece, own); });
    const bool bracketed = !stands_alone(piece);
    if (bracketed) copy.flowing("(");
    copy.flowing(trimmed(text->view()));
    if (bracketed) copy.flowing(")");
}

// A large sign with its limits above and below it, as a sum or an integral sets them: the sign, its limits
// as scripts, then what the sign encloses, as an integral's does.
static bool copy_limits(SelectedChildren pieces, CopiedText& copy) {
    Graphic* sign = nullptr;
    Graphic* upper = nullptr;
    Graphic* lower = nullptr;
    for_each_child(pieces, [&](Graphic* piece) {
        if (!sign && is_large_sign(piece))
            sign = piece;
        else
            (sign ? lower : upper) = piece;
    });
    if (!sign) return false;
    const FormulaSigns signs = signs_of(sign);
    copy.flowing(" ");
    copy.flowing(trimmed(signs.before));
    for (auto [script, limit] : {std::pair{"_", lower}, std::pair{"^", upper}}) {
        if (!limit) continue;
        copy.flowing(script);
        copy_grouped(limit, copy);
    }
    copy.flowing(" ");
    if (has_pieces(sign))
        for_each_child(still_shown(selected_in(sign)), [&](Graphic* piece) { copy_formula(piece, copy); });
    copy.flowing(signs.after);
    return true;
}

// A formula is one line of flowing text, whatever rows its boxes stack: the pieces of a row adjoin, and the
// rows of a column are apart by a space, but for a large sign's limits. A box's own signs go around its
// pieces.
static void copy_formula(Graphic* graphic, CopiedText& copy) {
    const FormulaSigns signs = signs_of(graphic);
    if (!has_pieces(graphic)) {
        copy.flowing(signs.before);
        if (Text* text = text_shown(graphic)) copy.flowing(text->view());
        copy.flowing(signs.after);
        return;
    }
    const SelectedChildren pieces = still_shown(selected_in(graphic));
    const bool column = signs.between.empty() && has_several_rows(pieces);
    if (column && copy_limits(pieces, copy)) return;
    copy.flowing(signs.before);
    if (column) copy.flowing(" ");
    bool first = true;
    for_each_child(pieces, [&](Graphic* piece) {
        if (!std::exchange(first, false)) copy.flowing(column ? " " : signs.between);
        signs.grouped ? copy_grouped(piece, copy) : copy_formula(piece, copy);
    });
    if (column) copy.flowing(" ");
    copy.flowing(signs.after);
}

// What the selection shows of a child of a paragraph.
static void copy_graphic(Graphic* graphic, CopiedText& copy) {
    if (is_a<ParaSep>(graphic))
        copy.end_line();
    else if (is_formula(graphic))
        copy_formula(graphic, copy);
    else if (RasterBox* paragraph = plain_paragraph(graphic))
        copy_flow(selected_in_paragraph(paragraph), copy);
    else if (auto* run = try_cast<RasterText>(graphic)) {
        if (Text* text = run->selection->copy_text()) copy.flowing(text->view());
    } else if (Text* text = text_of_selection(graphic))
        copy.box(text->view());
}

void copy_flow(SelectedChildren children, CopiedText& copy) {
    for_each_child(still_shown(children), [&](Graphic* child) { copy_graphic(child, copy); });
}

}  // namespace vorn
