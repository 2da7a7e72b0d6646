#include "platform/dialogs/widgets.h"

#include "platform/font.h"

namespace platform {

int text_width(std::string_view text) { return Font::standard() ? Font::standard()->width(text) : 0; }

void draw_label(Surface& surface, Rect box, std::string_view text, Color color) {
    constexpr std::string_view ellipsis = "\x85";
    constexpr int half_capital_height = 5;
    std::string shown(text);
    if (text_width(shown) > box.width()) {
        while (!shown.empty() && text_width(shown) + text_width(ellipsis) > box.width()) shown.pop_back();
        shown += ellipsis;
    }
    surface.draw_text({box.left, box.top + box.height() / 2 + half_capital_height}, shown, color);
}

void Label::paint(Surface& surface, bool) const {
    draw_label(surface, box, text, enabled ? color : theme::faint_text);
}

void PushButton::paint(Surface& surface, bool focused) const {
    Color face = is_default ? (held_ ? 0x24579b : theme::accent) : (held_ ? 0xdedede : white);
    surface.draw_rect(box, face, {focused || is_default ? theme::accent : theme::outline});
    if (focused) surface.draw_rect(box.inset(2), face, {theme::selection});
    Rect label = box;
    label.left += (box.width() - text_width(caption_)) / 2;
    draw_label(surface, label, caption_, is_default ? white : theme::text);
}

void PushButton::release(const Event& event) {
    held_ = false;
    if (box.contains(event.position)) activate();
}

bool PushButton::type(const Event& event) {
    if (event.key != key::space && event.key != key::enter) return false;
    activate();
    return true;
}

Rect OptionRow::option_box(int index) const {
    int width = box.width() / count();
    return Rect::at({box.left + index * width, box.top}, {width, box.height()});
}

void OptionRow::paint(Surface& surface, bool focused) const {
    constexpr int diameter = 15;
    for (int i = 0; i < count(); i++) {
        Rect option = option_box(i);
        Rect knob =
            Rect::at({option.left, option.top + (option.height() - diameter) / 2 + 1}, {diameter, diameter});
        if (focused && i == chosen)
            surface.draw_ellipse(knob.inset(-2), theme::selection, {theme::selection});
        surface.draw_ellipse(knob, white, {i == chosen ? theme::accent : theme::faint_text});
        if (i == chosen) surface.draw_ellipse(knob.inset(4), theme::accent, {theme::accent});
        option.left = knob.right + theme::gap;
        draw_label(surface, option, options_[i]);
    }
}

void OptionRow::choose(int index) {
    chosen = index;
    changed();
}

void OptionRow::press(const Event& event) {
    for (int i = 0; i < count(); i++)
        if (option_box(i).contains(event.position)) choose(i);
}

bool OptionRow::type(const Event& event) {
    if (event.key == key::left)
        choose((chosen + count() - 1) % count());
    else if (event.key == key::right || event.key == key::space)
        choose((chosen + 1) % count());
    else
        return false;
    return true;
}

void DropDown::paint(Surface& surface, bool focused) const {
    surface.draw_rect(box, white, {focused ? theme::accent : theme::outline});
    Point tip{box.right - 13, box.top + box.height() / 2 + 2};
    surface.fill_triangle(tip, tip + Point{-4, -4}, tip + Point{4, -4}, theme::text);
    draw_label(surface, {box.left + 6, box.top, tip.x - 10, box.bottom}, text);
}

bool DropDown::type(const Event& event) {
    if (event.key != key::space && event.key != key::down) return false;
    opened_();
    return true;
}

}  // namespace platform
