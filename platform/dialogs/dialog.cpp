#include "platform/dialogs/dialog.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/encoding.h"
#include "platform/file_dialog.h"

namespace platform {
namespace {

class OverwriteQuestion final : public Dialog {
public:
    OverwriteQuestion(const std::filesystem::path& path, Action confirmed)
        : Dialog("Replace"),
          statement_("\x93" + from_utf8(path.filename().string()) + "\x94 already exists."),
          confirmed_(std::move(confirmed)) {
        int width = std::clamp(text_width(statement_.text) + 2 * theme::margin, 340, 640);
        open("Replace File", {width, 112}, {&statement_, &question_}, cancel_button_);
    }

private:
    void lay_out(Rect content, Rect) override {
        statement_.box = Rect::at(content.origin(), {content.width(), 20});
        question_.box = Rect::at({content.left, statement_.box.bottom}, {content.width(), 20});
    }

    void accept() override {
        close();
        confirmed_();
    }

    Label statement_;
    Label question_{"Do you want to replace it?"};
    Action confirmed_;
};

}  // namespace

Dialog::Dialog(std::string accept_caption)
    : accept_button_(std::move(accept_caption), [this] { accept(); }),
      cancel_button_("Cancel", [this] { close(); }) {
    accept_button_.is_default = true;
}

void Dialog::open(std::string_view title, Size size, std::vector<Widget*> widgets, Widget& focused) {
    widgets_ = std::move(widgets);
    widgets_.insert(widgets_.end(), {&cancel_button_, &accept_button_});
    focused_ = &focused;
    least_size_ = {std::min(size.width, 340), std::min(size.height, 240)};
    window_.emplace(WindowKind::standard);
    window_->set_title(title);
    window_->resize(size);
    arrange();
    begin_modal(*window_, this);
}

void Dialog::close() {
    if (!window_) return;
    if (question_) question_->close();
    end_modal(*window_);
    window_.reset();
}

void Dialog::confirm_overwrite(const std::string& path, Action confirmed) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return confirmed();
    question_ = std::make_unique<OverwriteQuestion>(path, std::move(confirmed));
}

ReplaceQuestion::ReplaceQuestion(const std::string& path)
    : question_(std::make_unique<OverwriteQuestion>(path, [this] { confirmed_ = true; })) {}

ReplaceQuestion::~ReplaceQuestion() = default;

bool ReplaceQuestion::finished() const { return !question_->is_open(); }

void Dialog::arrange() {
    Size size = window_->geometry().client.size();
    size = {std::max(size.width, least_size_.width), std::max(size.height, least_size_.height)};
    Rect content = Rect::at({}, size).inset(theme::margin);
    Rect footer{content.left, content.bottom - theme::row_height - 2, content.right, content.bottom};
    for (PushButton* button : {&accept_button_, &cancel_button_}) {
        button->box = {footer.right - theme::button_width, footer.top, footer.right, footer.bottom};
        footer.right = button->box.left - theme::gap;
    }
    content.bottom = footer.top - theme::margin;
    overlay_ = nullptr;
    lay_out(content, footer);
}

void Dialog::repaint() {
    if (window_) window_->invalidate(Rect::at({}, window_->geometry().client.size()));
}

void Dialog::paint(Rect damage) {
    Surface surface(damage, theme::background);
    for (Widget* widget : widgets_) widget->paint(surface, widget == focused_);
    if (overlay_) overlay_->paint(surface, true);
    window_->present(surface);
}

Widget* Dialog::widget_at(Point position) const {
    if (overlay_) return overlay_->box.contains(position) ? overlay_ : nullptr;
    for (Widget* widget : widgets_)
        if (widget->enabled && widget->box.contains(position)) return widget;
    return nullptr;
}

void Dialog::press(const Event& event) {
    pressed_ = widget_at(event.position);
    if (!pressed_) return show_overlay(nullptr);
    if (pressed_ != overlay_ && pressed_->takes_focus()) focused_ = pressed_;
    pressed_->press(event);
}

void Dialog::move_focus(int direction) {
    int count = widgets_.size();
    int index = std::ranges::find(widgets_, focused_) - widgets_.begin();
    do {
        index = (index + direction + count) % count;
    } while (!widgets_[index]->takes_focus());
    focused_ = widgets_[index];
}

void Dialog::type(const Event& event) {
    if ((overlay_ ? overlay_ : focused_)->type(event)) return;
    if (event.key == key::escape) return overlay_ ? show_overlay(nullptr) : close();
    if (overlay_) return;
    if (event.key == key::enter) accept();
    if (event.key == key::tab) move_focus(event.state.shift ? -1 : 1);
}

void Dialog::handle(const Event& event) {
    using enum Event::Kind;
    switch (event.kind) {
        case paint: return Dialog::paint(event.damage);
        case resized: arrange(); break;
        case close_requested:
        case destroyed: return close();
        case key_down: type(event); break;
        case button_down:
            if (event.button == Button::left) press(event);
            break;
        case button_up:
            if (event.button == Button::left && pressed_) std::exchange(pressed_, nullptr)->release(event);
            break;
        case pointer_moved:
            if (!pressed_) return;
            pressed_->drag(event);
            break;
        case wheel_turned:
            if (Widget* widget = widget_at(event.position)) widget->scroll(event.wheel);
            break;
        default: return;
    }
    repaint();
}

}  // namespace platform
