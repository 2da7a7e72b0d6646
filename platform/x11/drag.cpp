// The source's side of a drag. It grabs the pointer and the keyboard and follows the pointer from target to
// target, with at most one question to the target open at a time, as XDND demands.

#include "platform/drag.h"

#include <X11/cursorfont.h>

#include <algorithm>
#include <utility>

#include "platform/x11/drop_target.h"
#include "platform/x11/event_loop.h"
#include "platform/x11/keyboard.h"
#include "platform/x11/pointer.h"
#include "platform/x11/selection.h"

namespace platform {
namespace {

constexpr unsigned grabbed_events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr unsigned long oldest_xdnd_version = 3;
constexpr Instant status_patience = 2000;
constexpr Instant drop_patience = 10000;

// One of our windows, another program's, or neither.
struct Target {
    WindowId own = 0;
    XID foreign = None;
    unsigned long version = 0;

    bool operator==(const Target&) const = default;
    explicit operator bool() const { return own || foreign; }
};

Target target_at(Point screen_position, bool foreign_too) {
    if (NativeWindow* window = window_at(screen_position)) return {.own = window->id};
    if (!foreign_too) return {};
    for (XID handle : windows_under(screen_position)) {
        auto aware = read_words(handle, atom("XdndAware"));
        if (!aware.empty() && aware[0] >= oldest_xdnd_version && !find_window_by_handle(handle))
            return {.foreign = handle, .version = std::min(aware[0], xdnd_version)};
    }
    return {};
}

// A quick hand can let go before the drag has begun; the release is then waiting in the queue.
bool release_is_still_to_come() {
    bool found = current_input_state().left;
    wait_for_event(no_waiting, [&](const XEvent& event) {
        found |= event.type == ButtonRelease && event.xbutton.button == Button1;
        return false;
    });
    return found;
}

}  // namespace

class Drag::Source final : public Visitor, public InputGrab, public std::enable_shared_from_this<Source> {
public:
    Source(unsigned effects, bool has_object, std::optional<std::string> text) : text_(std::move(text)) {
        allowed_effects = effects;
        offer = {.has_object = has_object, .has_text = text_.has_value()};
    }

    void start() {
        if (input_grab() || !display_is_open()) return;
        release_capture();
        XGrabPointer(display(), root_window(), False, grabbed_events, GrabModeAsync, GrabModeAsync, None,
                     cursor(), CurrentTime);
        XGrabKeyboard(display(), root_window(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        input_grab() = this;
        phase_ = Phase::dragging;
        grabbing_ = true;
        if (!release_is_still_to_come()) return finish(drop_effect::none);
        if (text_) advertise();
    }

    void cancel() {
        if (phase_ == Phase::finished) return;
        leave();
        finish(drop_effect::none);
    }

    // A last drag_left is handed out before the caller's loop ends.
    bool finished() const { return phase_ == Phase::finished && !has_posted_events(); }
    unsigned effect() const { return phase_ == Phase::finished ? effect_ : drop_effect::none; }

    std::optional<std::string> text() override { return text_; }

    void status_received(unsigned effect) override {
        if (phase_ != Phase::dragging && phase_ != Phase::released) return;
        deadline_ = no_deadline;
        effect_ = effect;
        show_effect();
        advance();
    }

    void drop_finished(unsigned effect) override {
        if (phase_ == Phase::dropped) finish(effect);
    }

    bool intercept(const XEvent& event) override {
        if (event.type == ClientMessage) return handle_reply(event.xclient);
        if (phase_ != Phase::dragging) return false;
        switch (event.type) {
            case MotionNotify: track(event.xmotion, input_state(event.xmotion.state)); break;
            case ButtonRelease:
                if (event.xbutton.button == Button1) release(event.xbutton);
                break;
            case KeyPress:
            case KeyRelease:
                if (virtual_key(event.xkey) == key::escape)
                    cancel();
                else
                    track(event.xkey, current_input_state());  // modifiers choose the effect
                break;
            case ButtonPress: break;
            default: return false;
        }
        return true;
    }

    Instant deadline() const override { return deadline_; }

    void time_out() override {
        phase_ == Phase::dropped ? finish(drop_effect::none) : status_received(drop_effect::none);
    }

private:
    enum class Phase { dragging, released, dropped, finished };

    void advertise() {
        std::vector<Atom> offered_actions;
        for (unsigned effect : {drop_effect::copy, drop_effect::move, drop_effect::link})
            if (allowed_effects & effect) offered_actions.push_back(action_for(effect));
        write_words(messenger_window(), atom("XdndActionList"), XA_ATOM, offered_actions);
        write_words(messenger_window(), atom("XdndTypeList"), XA_ATOM, text_targets());
        own_selection(atom("XdndSelection"), *text_);
    }

    template <typename XInputEvent>
    void track(const XInputEvent& event, InputState state) {
        last_input_time() = event.time;
        position_ = {event.x_root, event.y_root};
        state_ = state;
        has_moved_ = true;
        advance();
    }

    // The target is asked once more where the button went up, so that the answer is about that very place.
    void release(const XButtonEvent& event) {
        phase_ = Phase::released;
        ungrab();
        track(event, input_state(event.state & ~Button1Mask));
    }

    void advance() {
        bool awaiting_answer = deadline_ != no_deadline;
        if (awaiting_answer) return;
        if (std::exchange(has_moved_, false) && ask_target()) return;
        if (phase_ == Phase::released) drop();
    }

    // Returns whether there is a target to answer.
    bool ask_target() {
        Target target = target_at(position_, text_.has_value());
        bool is_new = target != target_;
        if (is_new) leave();
        target_ = target;
        if (NativeWindow* window = find_window(target_.own)) {
            is_new ? enter_target(*window, shared_from_this(), position_, state_)
                   : move_over_target(*window, position_, state_);
        } else if (target_.foreign) {
            constexpr unsigned long has_type_list = 1;
            std::vector<Atom> types = text_targets();
            if (is_new)
                send("XdndEnter", target_.version << 24 | has_type_list, types[0], types[1], types[2]);
            send("XdndPosition", 0, position_.x << 16 | (position_.y & 0xffff), last_input_time(),
                 action_for(allowed_effects));
        }
        if (target_) deadline_ = now() + status_patience;
        return bool(target_);
    }

    void leave() {
        if (phase_ != Phase::dropped) {
            if (NativeWindow* window = find_window(target_.own)) leave_target(*window);
            if (target_.foreign) send("XdndLeave");
        }
        target_ = {};
        effect_ = drop_effect::none;
        show_effect();
    }

    void drop() {
        NativeWindow* window = find_window(target_.own);
        if (effect_ == drop_effect::none || (!window && !target_.foreign)) return cancel();
        phase_ = Phase::dropped;
        if (window) return drop_on_target(*window, position_, state_);
        send("XdndDrop", 0, last_input_time());
        deadline_ = now() + drop_patience;
    }

    bool handle_reply(const XClientMessageEvent& message) {
        const long* words = message.data.l;
        if (!target_.foreign || XID(words[0]) != target_.foreign) return false;
        auto answer = [&](Atom action) { return words[1] & 1 ? effect_of(action) & allowed_effects : 0u; };
        if (message.message_type == atom("XdndStatus"))
            status_received(answer(words[4]));
        else if (message.message_type == atom("XdndFinished"))
            drop_finished(target_.version >= 5 ? answer(words[2]) : effect_);
        else
            return false;
        return true;
    }

    void send(const char* type, unsigned long a = 0, unsigned long b = 0, unsigned long c = 0,
              unsigned long d = 0) {
        send_message(target_.foreign, {target_.foreign, type, {messenger_window(), a, b, c, d}});
    }

    Cursor cursor() const {
        if (effect_ == drop_effect::none) return standard_cursor(XC_circle);
        return standard_cursor(effect_ & drop_effect::copy   ? XC_plus
                               : effect_ & drop_effect::move ? XC_fleur
                                                             : XC_hand2);
    }

    void show_effect() {
        if (grabbing_) XChangeActivePointerGrab(display(), grabbed_events, cursor(), CurrentTime);
    }

    void ungrab() {
        if (!std::exchange(grabbing_, false)) return;
        XUngrabPointer(display(), CurrentTime);
        XUngrabKeyboard(display(), CurrentTime);
        XFlush(display());
    }

    void finish(unsigned effect) {
        ungrab();
        phase_ = Phase::finished;
        effect_ = effect;
        input_grab() = nullptr;
        wake_event_loop();
    }

    std::optional<std::string> text_;
    Phase phase_ = Phase::finished;
    bool grabbing_ = false;
    Point position_;
    InputState state_;
    bool has_moved_ = false;  // since the target was last asked
    Target target_;
    unsigned effect_ = drop_effect::none;
    Instant deadline_ = no_deadline;  // for the answer that the target owes
};

Drag::Drag(unsigned allowed_effects, bool has_object, std::optional<std::string> text)
    : source_(std::make_shared<Source>(allowed_effects, has_object, std::move(text))) {
    DisplayLock lock;
    source_->start();
}

Drag::~Drag() {
    DisplayLock lock;
    source_->cancel();
}

bool Drag::finished() const {
    DisplayLock lock;
    return source_->finished();
}

unsigned Drag::effect() const {
    DisplayLock lock;
    return source_->effect();
}

}  // namespace platform
