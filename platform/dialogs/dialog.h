// A modal window of widgets with an accepting and a cancelling button. It paints them, keeps the keyboard
// focus among them, and gives Enter, Escape and Tab their usual meaning.
#pragma once

#include <memory>

#include "platform/dialogs/widgets.h"
#include "platform/modal.h"
#include "platform/window.h"

namespace platform {

class Dialog : ModalHandler {
public:
    virtual ~Dialog() { close(); }

    bool is_open() const { return window_.has_value(); }

protected:
    explicit Dialog(std::string accept_caption);

    // Appears over the window that has the focus. `widgets` are in the order of Tab; the buttons come last.
    void open(std::string_view title, Size size, std::vector<Widget*> widgets, Widget& focused);
    void close();

    // Places the widgets; `footer` is the room left of the buttons.
    virtual void lay_out(Rect content, Rect footer) = 0;
    virtual void accept() = 0;

    // Lays a widget over the others, where it gets all input until it is put away or the user clicks beside
    // it.
    void show_overlay(Widget* overlay) { overlay_ = overlay; }

    // Calls `confirmed` at once when there is no such file, else when the user agrees to lose it.
    void confirm_overwrite(const std::string& path, Action confirmed);

    PushButton accept_button_;
    PushButton cancel_button_;

private:
    void handle(const Event& event) override;
    void arrange();
    void repaint();
    void paint(Rect damage);
    void press(const Event& event);
    void type(const Event& event);
    void move_focus(int direction);
    Widget* widget_at(Point position) const;

    std::optional<Window> window_;
    Size least_size_;
    std::vector<Widget*> widgets_;
    Widget* focused_ = nullptr;
    Widget* pressed_ = nullptr;
    Widget* overlay_ = nullptr;
    std::unique_ptr<Dialog> question_;
};

}  // namespace platform
