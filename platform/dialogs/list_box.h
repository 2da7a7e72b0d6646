// A scrolling list of which one row can be selected.
#pragma once

#include "platform/dialogs/widgets.h"

namespace platform {

class ListBox final : public Widget {
public:
    enum class Icon { none, folder, file };
    struct Row {
        std::string text;
        Icon icon = Icon::none;
    };

    static constexpr int row_height = 20;

    Action selection_changed = [] {};
    Action activated = [] {};  // by Enter or a double click
    bool activates_on_single_click = false;

    void set_rows(std::vector<Row> rows);
    int selected() const { return selected_; }  // or -1
    void select(int row);

    void paint(Surface& surface, bool focused) const override;
    void press(const Event& event) override;
    void drag(const Event& event) override;
    void scroll(int steps) override { scroll_to(first_ + 3 * steps); }
    bool type(const Event& event) override;

private:
    int count() const { return rows_.size(); }
    int rows_per_page() const;
    Rect row_box(int row) const;
    Rect track() const;  // of the scroll bar; empty when everything fits
    Rect thumb() const;
    void scroll_to(int first);
    void select_next_beginning_with(char initial);

    std::vector<Row> rows_;
    int selected_ = -1;
    int first_ = 0;
    std::optional<int> thumb_grip_;  // how far below its top the thumb is held
    std::uint32_t click_time_ = 0;
};

}  // namespace platform
