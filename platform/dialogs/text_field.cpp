#include "platform/dialogs/text_field.h"

#include <algorithm>

#include "platform/clipboard.h"

namespace platform {
namespace {

constexpr std::size_t longest_paste = 4096;

}  // namespace

void TextField::set_text(std::string text) {
    text_ = std::move(text);
    anchor_ = 0;
    caret_ = length();
}

// A long text is shifted left just far enough to show the caret.
int TextField::x_of(int index) const {
    auto offset = [&](int end) { return text_width(std::string_view(text_).substr(0, end)); };
    return text_box().left + offset(index) - std::max(0, offset(caret_) - text_box().width() + 1);
}

int TextField::index_at(int x) const {
    int index = 0;
    for (int left = x_of(0); index < length(); index++) {
        int width = text_width({&text_[index], 1});
        if (x < left + width / 2) break;
        left += width;
    }
    return index;
}

void TextField::paint(Surface& surface, bool focused) const {
    surface.draw_rect(box, enabled ? white : theme::background, {focused ? theme::accent : theme::outline});
    Rect line = text_box();
    surface.set_clip(line);
    if (focused) {
        surface.fill_rect({x_of(selection_start()), line.top, x_of(selection_end()), line.bottom},
                          theme::selection);
        surface.fill_rect({x_of(caret_), line.top, x_of(caret_) + 1, line.bottom}, theme::text);
    }
    draw_label(surface, {x_of(0), box.top, x_of(length()), box.bottom}, text_,
               enabled ? theme::text : theme::faint_text);
    surface.set_clip(surface.bounds());
}

void TextField::move_caret(int index, bool extend_selection) {
    caret_ = std::clamp(index, 0, length());
    if (!extend_selection) anchor_ = caret_;
}

void TextField::replace_selection(std::string_view text) {
    int start = selection_start();
    text_.replace(start, selection_end() - start, text);
    move_caret(start + text.size(), false);
}

void TextField::erase_towards(int direction) {
    if (caret_ == anchor_) move_caret(caret_ + direction, true);
    replace_selection("");
}

bool TextField::run_shortcut(int key) {
    if (key == 'A') {
        set_text(text_);
    } else if (key == 'V') {
        std::string pasted = clipboard_text().value_or("");
        replace_selection(pasted.substr(0, std::min(pasted.find_first_of("\0\r\n", 0, 3), longest_paste)));
    } else if ((key == 'C' || key == 'X') && caret_ != anchor_) {
        set_clipboard_text(text_.substr(selection_start(), selection_end() - selection_start()));
        if (key == 'X') replace_selection("");
    } else {
        return false;
    }
    return true;
}

bool TextField::type(const Event& event) {
    if (event.state.control) return run_shortcut(event.key);
    bool extend = event.state.shift;
    bool collapses = !extend && caret_ != anchor_;
    switch (event.key) {
        case key::left: move_caret(collapses ? selection_start() : caret_ - 1, extend); break;
        case key::right: move_caret(collapses ? selection_end() : caret_ + 1, extend); break;
        case key::home: move_caret(0, extend); break;
        case key::end: move_caret(length(), extend); break;
        case key::backspace: erase_towards(-1); break;
        case key::del: erase_towards(1); break;
        default:
            if (event.character < ' ') return false;
            replace_selection(std::string(1, event.character));
    }
    return true;
}

}  // namespace platform
