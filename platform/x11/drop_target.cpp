#include "platform/x11/drop_target.h"

#include <algorithm>
#include <utility>

#include "platform/x11/event_loop.h"
#include "platform/x11/pointer.h"
#include "platform/x11/selection.h"

namespace platform {
namespace {

constexpr std::pair<unsigned, const char*> actions[] = {{drop_effect::copy, "XdndActionCopy"},
                                                        {drop_effect::move, "XdndActionMove"},
                                                        {drop_effect::link, "XdndActionLink"}};

struct Visit {
    std::shared_ptr<Visitor> visitor;
    bool departed = false;
};

std::map<WindowId, Visit>& visits() {
    static auto& instance = *new std::map<WindowId, Visit>;
    return instance;
}

std::shared_ptr<Visitor> visitor_of(WindowId window) {
    auto visit = visits().find(window);
    return visit != visits().end() ? visit->second.visitor : nullptr;
}

void post_drag_event(Event::Kind kind, NativeWindow& window, Point screen_position, InputState state) {
    auto visitor = visitor_of(window.id);
    if (!visitor) return;
    Event event = pointer_event(kind, window, screen_position, state);
    event.effects = visitor->allowed_effects;
    post(event);
}

// A drag from another program, from its XdndEnter on. It knows only our top-level window.
class ForeignDrag final : public Visitor, public std::enable_shared_from_this<ForeignDrag> {
public:
    ForeignDrag(XID top_level, const long* message) : top_level_(top_level), source_(message[0]) {
        bool has_more_types = message[1] & 1;
        std::vector<Atom> types = has_more_types ? read_words(source_, atom("XdndTypeList"))
                                                 : std::vector<Atom>(message + 2, message + 5);
        text_target_ = best_text_target(types);
        offer.has_text = text_target_ != None;
        offer.has_files = std::ranges::count(types, atom("text/uri-list")) > 0;
        for (Atom action : read_words(source_, atom("XdndActionList"))) listed_effects_ |= effect_of(action);
    }

    XID source() const { return source_; }

    void move(Point screen_position, Time time, Atom action) {
        position_ = screen_position;
        time_ = time;
        allowed_effects = listed_effects_ ? listed_effects_ : effect_of(action) | drop_effect::copy;
        NativeWindow* window = window_at(position_);
        if (window && window->id == target_)
            return move_over_target(*window, position_, current_input_state());
        leave();
        if (!window) return status_received(drop_effect::none);
        target_ = window->id;
        enter_target(*window, shared_from_this(), position_, current_input_state());
    }

    void leave() {
        if (NativeWindow* window = find_window(std::exchange(target_, 0))) leave_target(*window);
    }

    void drop(Time time) {
        time_ = time;
        NativeWindow* window = find_window(target_);
        if (window && accepted_) return drop_on_target(*window, position_, current_input_state());
        leave();
        drop_finished(drop_effect::none);
    }

    std::optional<std::string> text() override {
        if (!text_ && text_target_) text_ = read_selection_text(atom("XdndSelection"), text_target_, time_);
        return text_;
    }

    void status_received(unsigned effect) override {
        constexpr unsigned long wants_every_position = 2;
        accepted_ = effect != drop_effect::none;
        send_message(source_, {source_,
                               "XdndStatus",
                               {top_level_, accepted_ | wants_every_position, 0, 0, action_for(effect)}});
    }

    void drop_finished(unsigned effect) override {
        send_message(
            source_,
            {source_, "XdndFinished", {top_level_, effect != drop_effect::none, action_for(effect)}});
    }

private:
    XID top_level_;
    XID source_;
    Atom text_target_ = None;
    unsigned listed_effects_ = drop_effect::none;
    WindowId target_ = 0;
    Point position_;
    Time time_ = CurrentTime;
    bool accepted_ = false;
    std::optional<std::string> text_;
};

}  // namespace

void enter_target(NativeWindow& window, std::shared_ptr<Visitor> visitor, Point screen_position,
                  InputState state) {
    visits()[window.id] = {std::move(visitor)};
    post_drag_event(Event::Kind::drag_entered, window, screen_position, state);
}

void move_over_target(NativeWindow& window, Point screen_position, InputState state) {
    post_drag_event(Event::Kind::drag_moved, window, screen_position, state);
}

void drop_on_target(NativeWindow& window, Point screen_position, InputState state) {
    post_drag_event(Event::Kind::dropped, window, screen_position, state);
}

void leave_target(NativeWindow& window) {
    visits()[window.id].departed = true;
    post(Event::Kind::drag_left, window);
}

void forget_departed_drags() {
    std::erase_if(visits(), [](const auto& entry) { return entry.second.departed; });
}

std::optional<DragOffer> drag_offer(WindowId window) {
    DisplayLock lock;
    auto visitor = visitor_of(window);
    return visitor ? std::optional(visitor->offer) : std::nullopt;
}

std::optional<std::string> dragged_text(WindowId window) {
    DisplayLock lock;
    auto visitor = visitor_of(window);
    return visitor ? visitor->text() : std::nullopt;
}

void answer_drag(const Event& event, unsigned effect) {
    DisplayLock lock;
    auto visitor = visitor_of(event.window);
    if (!visitor) return;
    effect &= visitor->allowed_effects;
    if (event.kind == Event::Kind::dropped) {
        visits().erase(event.window);
        visitor->drop_finished(effect);
    } else if (!visits()[event.window].departed) {
        visitor->status_received(effect);
    }
}

void accept_drops(XID top_level) { write_words(top_level, atom("XdndAware"), XA_ATOM, {xdnd_version}); }

void handle_drop_message(NativeWindow& top_level, const XClientMessageEvent& message) {
    static auto& drag = *new std::shared_ptr<ForeignDrag>;
    const long* words = message.data.l;
    if (message.message_type == atom("XdndEnter")) {
        if (drag) drag->leave();
        drag = std::make_shared<ForeignDrag>(top_level.client, words);
    } else if (!drag || XID(words[0]) != drag->source()) {
        return;
    } else if (message.message_type == atom("XdndPosition")) {
        drag->move({short(words[2] >> 16), short(words[2])}, words[3], words[4]);
    } else if (message.message_type == atom("XdndLeave")) {
        std::exchange(drag, nullptr)->leave();
    } else if (message.message_type == atom("XdndDrop")) {
        std::exchange(drag, nullptr)->drop(words[2]);
    }
}

Atom action_for(unsigned effects) {
    for (auto [effect, name] : actions)
        if (effects & effect) return atom(name);
    return None;
}

unsigned effect_of(Atom action) {
    for (auto [effect, name] : actions)
        if (action == atom(name)) return effect;
    return drop_effect::none;
}

}  // namespace platform
