// The few widgets that the file and print dialogs are made of.
//
// A widget is a rectangle that paints itself and reacts to the input that its Dialog hands it. It never asks
// for a repaint: dialogs are small, and are painted whole after any input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/surface.h"

namespace platform {

namespace theme {
constexpr Color background = 0xf3f3f3;
constexpr Color text = 0x1e1e1e;
constexpr Color faint_text = 0x808080;
constexpr Color error_text = 0xb3261e;
constexpr Color outline = 0xb4b4b4;
constexpr Color accent = 0x2f6fc4;
constexpr Color selection = 0xcfe1f8;
constexpr int margin = 14;
constexpr int gap = 8;
constexpr int row_height = 26;
constexpr int button_width = 88;
}  // namespace theme

int text_width(std::string_view text);

// Left-aligned, centred from top to bottom, and shortened with an ellipsis where it does not fit.
void draw_label(Surface& surface, Rect box, std::string_view text, Color color = theme::text);

using Action = std::function<void()>;

class Widget {
public:
    Rect box;
    bool enabled = true;

    virtual void paint(Surface& surface, bool focused) const = 0;
    virtual bool takes_focus() const { return enabled; }

    // From a left press on the widget until the release. The wheel goes to the widget under the pointer.
    virtual void press(const Event&) {}
    virtual void drag(const Event&) {}
    virtual void release(const Event&) {}
    virtual void scroll(int) {}

    // Returns whether the key meant anything.
    virtual bool type(const Event&) { return false; }

protected:
    ~Widget() = default;
};

class Label final : public Widget {
public:
    explicit Label(std::string text = {}, Color color = theme::text) : text(std::move(text)), color(color) {}

    std::string text;
    Color color;

    void paint(Surface& surface, bool) const override;
    bool takes_focus() const override { return false; }
};

class PushButton final : public Widget {
public:
    PushButton(std::string caption, Action action)
        : caption_(std::move(caption)), action_(std::move(action)) {}

    bool is_default = false;

    void activate() { action_(); }
    void paint(Surface& surface, bool focused) const override;
    void press(const Event&) override { held_ = true; }
    void drag(const Event& event) override { held_ = box.contains(event.position); }
    void release(const Event& event) override;
    bool type(const Event& event) override;

private:
    std::string caption_;
    Action action_;
    bool held_ = false;
};

// One out of several options, which stand in a row as radio buttons.
class OptionRow final : public Widget {
public:
    explicit OptionRow(std::vector<std::string> options) : options_(std::move(options)) {}

    int chosen = 0;
    Action changed = [] {};

    void paint(Surface& surface, bool focused) const override;
    void press(const Event& event) override;
    bool type(const Event& event) override;

private:
    int count() const { return options_.size(); }
    Rect option_box(int index) const;
    void choose(int index);

    std::vector<std::string> options_;
};

// Shows the current one of several options; `opened` is expected to offer them all.
class DropDown final : public Widget {
public:
    explicit DropDown(Action opened) : opened_(std::move(opened)) {}

    std::string text;

    void paint(Surface& surface, bool focused) const override;
    void press(const Event&) override { opened_(); }
    bool type(const Event& event) override;

private:
    Action opened_;
};

}  // namespace platform
