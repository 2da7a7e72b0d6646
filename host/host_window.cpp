#include "host/host_window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "host/primitives.h"
#include "platform/modal.h"

namespace vorn {

void debugger_output([[maybe_unused]] const char* format, ...) {
#ifdef VORN_DEBUG
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
#endif
}

void CHExcept::report() const { debugger_output("EXCEPTION: %s\n", message); }

static std::vector<std::unique_ptr<CHostWindow>>& HostWindowList() {
    static auto& windows = *new std::vector<std::unique_ptr<CHostWindow>>;
    return windows;
}

static CHostWindow* find_window(const auto& is_wanted) {
    for (const auto& record : HostWindowList())
        if (is_wanted(*record)) return record.get();
    return nullptr;
}

CHostWindow* CHostWindow::of(RootFrame* frame) {
    return find_window([=](const CHostWindow& record) { return record.frame() == frame; });
}

CHostWindow* CHostWindow::with_id(platform::WindowId id) {
    return find_window([=](const CHostWindow& record) { return record.id() == id; });
}

platform::Surface* surface_of(RootFrame* frame) {
    CHostWindow* record = CHostWindow::of(frame);
    return record ? record->surface() : nullptr;
}

void CHostWindow::OnGeometryChanged() {
    const platform::WindowGeometry now = window.geometry();
    const auto before = std::exchange(reported_geometry, now);
    if (before == now) return;

    const bool only_moved = before && before->client.size() == now.client.size();
    if (!only_moved) window.invalidate(platform::Rect::at({}, now.client.size()));
    const platform::Point origin = only_moved ? now.in_parent : now.client.origin();
    frame()->SetRootParameters(now.client.width(), now.client.height(), origin.x, origin.y, now.outer.left,
                               now.outer.top, now.outer.width(), now.outer.height());
}

static std::optional<CHExcept> create_window(RootFrame* frame, int kind, RootFrame* parent_frame,
                                             bool framed) {
    using Kind = platform::WindowKind;
    if (CHostWindow::of(frame))
        return CHExcept{"Attempt to create new window from frame with existing window"};
    CHostWindow* parent = kind == FStandardWindow ? nullptr : CHostWindow::of(parent_frame);
    const bool needs_parent = kind == FMenuWindow || kind == FChildWindow;
    if (kind != FStandardWindow && !parent && (needs_parent || parent_frame))
        return CHExcept{"Attempt to create new window with unknown parent"};
    if (kind != FStandardWindow && !needs_parent) return CHExcept{"Attempted to create unknown window type"};

    const Kind child = framed ? Kind::framed_child : Kind::child;
    const Kind platform_kind = kind == FStandardWindow ? Kind::standard
                               : kind == FMenuWindow   ? Kind::popup
                                                       : child;
    HostWindowList().push_back(std::make_unique<CHostWindow>(frame, platform_kind, parent));
    platform::Window& window = HostWindowList().back()->window;
    window.set_title("Vorn Window");
    // A top-level window made for another, such as a dialog or a tool about it, is owned by it.
    if (CHostWindow* owner = kind == FStandardWindow ? CHostWindow::of(parent_frame) : nullptr)
        window.keep_above(owner->window);
    return std::nullopt;
}

void HDeclareRootFrame(RootFrame* frame, int kind, RootFrame* parent, int framed, int left, int top,
                       int right, int bottom) {
    if (const auto failure = create_window(frame, kind, parent, framed)) return failure->report();
    HReconfigureRootFrame(frame, left, top, right - left, bottom - top);
}

// Pop-ups and children go with their owner, and before it.
static void retire(CHostWindow* record) {
    while (auto* owned = find_window([=](const CHostWindow& other) { return other.owner == record->id(); }))
        retire(owned);
    std::erase_if(HostWindowList(), [=](const auto& listed) { return listed.get() == record; });
}

void discard_root_frame(RootFrame* frame) {
    if (CHostWindow* record = CHostWindow::of(frame)) retire(record);
}

void HDestroyRootFrame(RootFrame* frame) {
    if (!CHostWindow::of(frame)) return;
    discard_root_frame(frame);
    if (HostWindowList().empty()) HExit(0);
}

static void with_window(RootFrame* frame, const auto& action) {
    if (CHostWindow* record = CHostWindow::of(frame)) action(record->window);
}

static void place_window(RootFrame* frame, const auto& placement) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record) return;
    placement(record->window);
    record->OnGeometryChanged();
}

static platform::Point position(int x, int y) { return {std::max(x, -1), std::max(y, -1)}; }

void HReconfigureRootFrame(RootFrame* frame, int x, int y, int width, int height) {
    place_window(frame, [=](auto& window) { window.place(position(x, y), {width, height}); });
}

void HMoveRootFrame(RootFrame* frame, int x, int y) {
    place_window(frame, [=](auto& window) { window.move(position(x, y)); });
}

void HResizeRootFrame(RootFrame* frame, int width, int height) {
    place_window(frame, [=](auto& window) { window.resize({width, height}); });
}

void HShowRootFrame(RootFrame* frame) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record || record->window.is_visible()) return;
    record->window.show();
    record->reported_geometry.reset();
    record->OnGeometryChanged();
}

void HHideRootFrame(RootFrame* frame) {
    with_window(frame, [](auto& window) { window.hide(); });
}

void HRaiseRootFrame(RootFrame* frame) {
    with_window(frame, [](auto& window) { window.raise(); });
}

void hold_older_windows(RootFrame* dialog) {
    with_window(dialog, [](auto& window) { platform::hold_older_windows(window); });
}

void release_older_windows(RootFrame* dialog) {
    with_window(dialog, [](auto& window) { platform::end_modal(window); });
}

void HLowerRootFrame(RootFrame* frame) {
    with_window(frame, [](auto& window) { window.lower(); });
}

void HSetRootFrameCaption(RootFrame* frame, Text* caption) {
    with_window(frame, [=](auto& window) { window.set_title(caption->view()); });
}

void HInvalRect(RootFrame* frame, int left, int top, int right, int bottom) {
    const auto limited = [](int coordinate) { return std::clamp(coordinate, 0, 32767); };
    with_window(frame, [=](auto& window) {
        window.invalidate({limited(left), limited(top), limited(right), limited(bottom)});
    });
}

// A paint lays its window out before it draws, and what that layout damages is drawn by the same paint
// wherever it lies in what the paint is still to draw: so a resize paints the window once, not twice.
void HPaintLaidOut(RootFrame* frame) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record || !record->paint) return;
    CHostWindow::Paint& paint = *record->paint;
    paint.taken = paint.taken.united(record->window.forget_damage_within(paint.unpainted));
}

RootFrame* HRootFrameOverPoint(int screen_x, int screen_y) {
    if (HostWindowList().empty()) return nullptr;
    CHostWindow* record = CHostWindow::with_id(platform::top_level_window_at({screen_x, screen_y}));
    return record ? record->frame() : nullptr;
}

static void set_wait_cursor(RootFrame* frame, bool waiting) {
    debugger_output("Setting watch to %s\n", waiting ? "true" : "false");
    with_window(frame, [=](auto& window) { window.set_wait_cursor(waiting); });
}

void HSetWatchCursor(RootFrame* frame) { set_wait_cursor(frame, true); }
void HSetNormalCursor(RootFrame* frame) { set_wait_cursor(frame, false); }
void HBell() { platform::ring_bell(); }

static void HRedisplayNow(RootFrame*) {}
static void HRootFrameMinMaxSize(RootFrame*, int, int, int, int) {}

void declare_host_windows() {
    define<HInvalRect>("HInvalRect");
    define<HBell>("HBell");
    define<HSetWatchCursor>("HSetWatchCursor");
    define<HSetNormalCursor>("HSetNormalCursor");
    define<HRootFrameMinMaxSize>("HRootFrameMinMaxSize");
    define<HDeclareRootFrame>("HDeclareRootFrame");
    define<HDestroyRootFrame>("HDestroyRootFrame");
    define<HSetRootFrameCaption>("HSetRootFrameCaption");
    define<HShowRootFrame>("HShowRootFrame");
    define<HHideRootFrame>("HHideRootFrame");
    define<HRaiseRootFrame>("HRaiseRootFrame");
    define<HLowerRootFrame>("HLowerRootFrame");
    define<HRedisplayNow>("HRedisplayNow");
    define<HReconfigureRootFrame>("HReconfigureRootFrame");
    define<HRootFrameOverPoint>("HRootFrameOverPoint");
    define<HMoveRootFrame>("HMoveRootFrame");
    define<HResizeRootFrame>("HResizeRootFrame");
}

}  // namespace vorn
