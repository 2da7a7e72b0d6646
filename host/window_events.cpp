#include "host/window_events.h"

#include <algorithm>

#include "host/host_window.h"
#include "host/primitives.h"
#include "platform/drag.h"

namespace vorn {

using Input = platform::Event;

// The objects that carry an event to its handlers. A handler may wait in a dialog, which handles events of
// its own meanwhile, and then go on reading its event: so each depth of delivery has objects of its own. Past
// the deepest, the innermost deliveries share theirs.
struct EventObjects {
    PointerEvent* pointer;
    KeyEvent* key;
    WindowEvent* window;
    DragEvent* drag;
    FRect* damage;
};

constexpr int deepest_delivery = 16;
static EventObjects event_objects[deepest_delivery];
static int deliveries_under_way;

static EventObjects make_objects() {
    return {allocate<PointerEvent>(permanent_area), allocate<KeyEvent>(permanent_area),
            allocate<WindowEvent>(permanent_area), allocate<DragEvent>(permanent_area),
            allocate<FRect>(permanent_area)};
}

void CVornWnd::make_event_objects() { event_objects[0] = make_objects(); }

// Those of the delivery under way.
static const EventObjects& objects() {
    EventObjects& level = event_objects[std::clamp(deliveries_under_way, 1, deepest_delivery) - 1];
    if (!level.pointer) level = make_objects();
    return level;
}

// For a second call on behalf of one event: the first may have destroyed the window.
static RootFrame* surviving_frame(const Input& input) {
    CHostWindow* record = CHostWindow::with_id(input.window);
    return record ? record->frame() : nullptr;
}

static int host_mouse_state(platform::InputState held) {
    return held.left * FButton1 | held.middle * FButton2 | held.right * FButton3 | held.shift * FShift |
           held.control * FControl;
}

static int host_key_state(platform::InputState held) {
    return held.shift * FShift | held.control * FControl | held.caps_lock * FLock | held.alt * FMod1;
}

template <class E>
static E* filled(E* event, platform::Point position, std::uint32_t time, int state) {
    event->x = position.x;
    event->y = position.y;
    event->time = static_cast<int>(time);
    event->state = state;
    return event;
}

static PointerEvent* as_pointer_event(const Input& input, int button) {
    PointerEvent* event = objects().pointer;
    event->button = button;
    return filled(event, input.position, input.time, host_mouse_state(input.state));
}

static PointerEvent* as_button_event(const Input& input) {
    using enum platform::Button;
    return as_pointer_event(input, input.button == left     ? FButton1
                                   : input.button == middle ? FButton2
                                                            : FButton3);
}

static void OnMouseMove(CHostWindow* record, const Input& input) {
    if (!record->has_pointer && !platform::pointer_is_captured()) {
        record->has_pointer = true;
        record->frame()->EnterEventHandler(
            filled(objects().window, input.position, input.time, host_mouse_state(input.state)));
    }
    const int button = input.state.right ? FButton3 : input.state.middle ? FButton2 : FButton1;
    if (RootFrame* frame = surviving_frame(input))
        frame->PointerMotionEventHandler(as_pointer_event(input, button));
}

static void OnMouseLeave(CHostWindow* record, const Input& input) {
    if (std::exchange(record->has_pointer, false))
        record->frame()->LeaveEventHandler(filled(objects().window, input.screen_position, input.time, 0));
}

// The language's code for a key, or 0 for a key that is known only by what it types.
static int host_map_virtual_key(int virtual_key) {
    namespace key = platform::key;
    static constexpr struct {
        int first, last, code;
    } runs[] = {
        {key::clear, key::clear, FClearKey},
        {key::shift, key::control, FShiftKey},
        {key::alt, key::alt, FMod1Key},
        {key::caps_lock, key::caps_lock, FLockKey},
        {key::escape, key::escape, FEscKey},
        {key::page_up, key::insert, FPageUpKey},
        {key::del, key::del, 127},
        {key::help, key::help, FHelpKey},
        {key::apps, key::apps, FAppsKey},
        {key::numpad0, key::f24, FNumpad0Key},
        {key::num_lock, key::scroll_lock, FNumlockKey},
        {key::attention, key::oem_clear, FAttnKey},
    };
    for (const auto& run : runs)
        if (run.first <= virtual_key && virtual_key <= run.last) return run.code + virtual_key - run.first;
    return 0;
}

static KeyEvent* as_key_event(const Input& input, int key) {
    KeyEvent* event = objects().key;
    event->key = key;
    return filled(event, input.position, input.time, host_key_state(input.state));
}

static KeyEvent* as_raw_key_event(const Input& input) {
    const int code = host_map_virtual_key(input.key);
    return as_key_event(input, code ? code : input.key);
}

static void OnKeyDown(RootFrame* frame, const Input& input) {
    frame->RawKeyDownEventHandler(as_raw_key_event(input));
    const int code = host_map_virtual_key(input.key);
    const int typed = code ? code : input.character;
    const bool is_modifier = code >= FShiftKey;
    if (typed >= 0 && !is_modifier && surviving_frame(input))
        frame->KeyDownEventHandler(as_key_event(input, typed));
}

static DragEvent* as_drag_event(const Input& input, int effect) {
    DragEvent* event = objects().drag;
    event->effect = effect;
    return filled(event, input.position, 0, host_mouse_state(input.state));
}

// The source waits for an answer, so it gets one even if a handler raises.
static void OnDrag(RootFrame* frame, const Input& input) {
    int chosen = drop_effect_none;
    try_finally(
        [&] {
            DragEvent* event = as_drag_event(input, static_cast<int>(input.effects));
            if (input.kind == Input::Kind::drag_entered) frame->DragEnterEventHandler(event);
            if (!surviving_frame(input)) return;
            if (input.kind == Input::Kind::dropped)
                frame->DropEventHandler(event);
            else
                frame->DragOverEventHandler(as_drag_event(input, event->effect));
            chosen = event->effect & drop_effect_any;
        },
        [&] { platform::answer_drag(input, chosen); });
}

// What was drawn before an error is shown all the same. A repaint can nest, under a dialog about that error.
static void paint_band(CHostWindow* record, const Input& input, platform::Rect band) {
    auto* image = new platform::Surface(band);
    platform::Surface* interrupted = std::exchange(record->painting, image);
    FRect* damage = objects().damage;
    damage->assign(band.left, band.top, band.right, band.bottom);
    try_finally([&] { record->frame()->Repaint(damage); },
                [&] {
                    if (CHostWindow* survivor = CHostWindow::with_id(input.window)) {
                        survivor->painting = interrupted;
                        survivor->window.present(*image);
                    }
                    delete image;
                });
}

// The image of a whole window takes megabytes, as much as the text of a long page, so a large box is painted
// in bands, each shown and let go before the next is made. The C library keeps what a band lets go for the
// next one, for good, so a band is small: a quarter of a megabyte. Damage that the paint took on is asked for
// again if it ends before its last band, as after an error.
static void OnRepaint(CHostWindow* record, const Input& input) {
    constexpr int band_pixels = 64 * 1024;
    const platform::Rect box = input.damage;
    const int rows = std::max(1, band_pixels / std::max(1, box.width()));
    int top = box.top;
    CHostWindow::Paint paint;
    CHostWindow::Paint* interrupted = std::exchange(record->paint, &paint);
    try_finally(
        [&] {
            do {
                paint.unpainted = {box.left, top, box.right, box.bottom};
                const int bottom = std::min(top + rows, box.bottom);
                paint_band(record, input, {box.left, top, box.right, bottom});
                top = bottom;
                record = CHostWindow::with_id(input.window);
            } while (record && top < box.bottom);
        },
        [&] {
            record = CHostWindow::with_id(input.window);
            if (!record) return;
            record->paint = interrupted;
            if (top < box.bottom) record->window.invalidate(paint.taken);
        });
}

static void deliver_at_this_depth(const Input& input) {
    CHostWindow* record = CHostWindow::with_id(input.window);
    if (!record) return;
    RootFrame* frame = record->frame();
    switch (input.kind) {
        using enum Input::Kind;
        case paint: return OnRepaint(record, input);
        case moved:
        case resized: return record->OnGeometryChanged();
        case close_requested: return frame->close();
        case destroyed: return HDestroyRootFrame(frame);
        case button_down: return frame->ButtonDownEventHandler(as_button_event(input));
        case button_up: return frame->ButtonUpEventHandler(as_button_event(input));
        case pointer_moved: return OnMouseMove(record, input);
        case pointer_left: return OnMouseLeave(record, input);
        case key_down: return OnKeyDown(frame, input);
        case key_up: return frame->RawKeyUpEventHandler(as_raw_key_event(input));
        case focus_gained: return frame->SetFocusEventHandler(filled(objects().window, {}, input.time, 0));
        case focus_lost: return frame->LoseFocusEventHandler(filled(objects().window, {}, input.time, 0));
        case drag_entered:
        case drag_moved:
        case dropped: return OnDrag(frame, input);
        case drag_left: return frame->DragLeaveEventHandler();
        case wheel_turned: return;
    }
}

void CVornWnd::deliver(const Input& input) {
    with_value(deliveries_under_way, deliveries_under_way + 1, [&] { deliver_at_this_depth(input); });
}

}  // namespace vorn
