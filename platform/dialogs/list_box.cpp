#include "platform/dialogs/list_box.h"

#include <algorithm>

#include "platform/encoding.h"

namespace platform {
namespace {

constexpr int padding = 2;
constexpr int track_width = 12;
constexpr int least_thumb_height = 20;
constexpr int icon_width = 22;
constexpr std::uint32_t double_click_time = 400;

void draw_icon(Surface& surface, ListBox::Icon icon, Point corner) {
    auto part = [&](Point offset, Size size) { return Rect::at(corner + offset, size); };
    if (icon == ListBox::Icon::folder) {
        surface.fill_rect(part({0, 4}, {7, 3}), 0xd9a032);
        surface.draw_rect(part({0, 6}, {16, 11}), 0xf7cf6b, {0xd9a032});
    } else {
        surface.draw_rect(part({2, 3}, {12, 14}), white, {theme::faint_text});
        for (int y : {7, 10, 13}) surface.fill_rect(part({5, y}, {6, 1}), theme::outline);
    }
}

}  // namespace

void ListBox::set_rows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    selected_ = -1;
    first_ = 0;
}

int ListBox::rows_per_page() const { return std::max(1, box.inset(padding).height() / row_height); }

Rect ListBox::row_box(int row) const {
    Rect inside = box.inset(padding);
    return Rect::at({inside.left, inside.top + (row - first_) * row_height},
                    {inside.width() - track().width(), row_height});
}

Rect ListBox::track() const {
    Rect inside = box.inset(1);
    return count() > rows_per_page()
               ? Rect{inside.right - track_width, inside.top, inside.right, inside.bottom}
               : Rect{};
}

Rect ListBox::thumb() const {
    Rect bar = track();
    int height = std::max(least_thumb_height, bar.height() * rows_per_page() / count());
    int top = bar.top + (bar.height() - height) * first_ / (count() - rows_per_page());
    return {bar.left, top, bar.right, top + height};
}

void ListBox::paint(Surface& surface, bool focused) const {
    surface.draw_rect(box, white, {focused ? theme::accent : theme::outline});
    if (!track().empty()) {
        surface.fill_rect(track(), theme::background);
        surface.fill_rect(thumb().inset(2), theme::outline);
    }
    surface.set_clip(box.inset(padding));
    for (int row = first_; row < std::min(count(), first_ + rows_per_page() + 1); row++) {
        Rect line = row_box(row);
        if (row == selected_) surface.fill_rect(line, theme::selection);
        line.left += 4;
        if (rows_[row].icon != Icon::none) {
            draw_icon(surface, rows_[row].icon, line.origin());
            line.left += icon_width;
        }
        draw_label(surface, line, rows_[row].text);
    }
    surface.set_clip(surface.bounds());
}

void ListBox::scroll_to(int first) { first_ = std::clamp(first, 0, std::max(0, count() - rows_per_page())); }

void ListBox::select(int row) {
    if (rows_.empty()) return;
    selected_ = std::clamp(row, 0, count() - 1);
    scroll_to(std::clamp(first_, selected_ - rows_per_page() + 1, selected_));
    selection_changed();
}

void ListBox::press(const Event& event) {
    thumb_grip_.reset();
    if (track().contains(event.position)) {
        thumb_grip_ =
            thumb().contains(event.position) ? event.position.y - thumb().top : thumb().height() / 2;
        return drag(event);
    }
    int row = first_ + (event.position.y - row_box(first_).top) / row_height;
    if (row >= count()) return;
    bool is_double_click = row == selected_ && event.time - click_time_ < double_click_time;
    click_time_ = event.time;
    select(row);
    if (is_double_click || activates_on_single_click) activated();
}

void ListBox::drag(const Event& event) {
    if (!thumb_grip_ || track().empty()) return;
    int travel = std::max(1, track().height() - thumb().height());
    int offset = event.position.y - *thumb_grip_ - track().top;
    scroll_to((offset * (count() - rows_per_page()) + travel / 2) / travel);
}

void ListBox::select_next_beginning_with(char initial) {
    for (int i = 1; i <= count(); i++) {
        int row = (selected_ + i) % count();
        if (to_lower_case(rows_[row].text).starts_with(to_lower_case({&initial, 1}))) return select(row);
    }
}

bool ListBox::type(const Event& event) {
    switch (event.key) {
        case key::up: select(selected_ - 1); break;
        case key::down: select(selected_ + 1); break;
        case key::page_up: select(selected_ - rows_per_page()); break;
        case key::page_down: select(selected_ + rows_per_page()); break;
        case key::home: select(0); break;
        case key::end: select(count() - 1); break;
        case key::enter:
            if (selected_ < 0) return false;
            activated();
            break;
        default:
            if (event.character <= ' ') return false;
            select_next_beginning_with(event.character);
    }
    return true;
}

}  // namespace platform
