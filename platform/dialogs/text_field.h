// One line of editable text, with a selection and the clipboard's usual keys.
#pragma once

#include "platform/dialogs/widgets.h"

namespace platform {

class TextField final : public Widget {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);  // selected, so that typing replaces it

    void paint(Surface& surface, bool focused) const override;
    void press(const Event& event) override { move_caret(index_at(event.position.x), event.state.shift); }
    void drag(const Event& event) override { move_caret(index_at(event.position.x), true); }
    bool type(const Event& event) override;

private:
    int length() const { return text_.size(); }
    int selection_start() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selection_end() const { return caret_ < anchor_ ? anchor_ : caret_; }
    Rect text_box() const { return {box.left + 6, box.top + 4, box.right - 6, box.bottom - 4}; }
    int x_of(int index) const;
    int index_at(int x) const;

    void move_caret(int index, bool extend_selection);
    void replace_selection(std::string_view text);
    void erase_towards(int direction);
    bool run_shortcut(int key);

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
};

}  // namespace platform
