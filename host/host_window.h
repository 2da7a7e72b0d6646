// The host's record of a frame's window.
//
// Any handler can destroy any window. So no pointer to a record is kept across a call into the language: the
// record is found again by its window's id, which is never reused.
#pragma once

#include <memory>
#include <optional>

#include "host/contract.h"
#include "host/root.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace vorn {

struct CHostWindow {
    // An image being captured, and which of its pixels have been drawn.
    struct Capture {
        platform::Surface colors;
        platform::Surface mask;
    };

    CHostWindow(RootFrame* frame, platform::WindowKind kind, CHostWindow* parent)
        : held_frame(frame),
          window(kind, parent ? &parent->window : nullptr),
          owner(parent ? parent->id() : 0) {}

    static CHostWindow* of(RootFrame* frame);
    static CHostWindow* with_id(platform::WindowId id);

    platform::WindowId id() const { return window.id(); }
    RootFrame* frame() const { return static_cast<RootFrame*>(held_frame.object()); }
    platform::Surface* surface() const { return capture ? &capture->colors : paper ? paper : painting; }

    // Tells the frame, if the geometry is not what it was last told. The record may be gone afterwards.
    void OnGeometryChanged();

    Root held_frame;
    platform::Window window;
    platform::WindowId owner;
    std::optional<platform::WindowGeometry> reported_geometry;
    bool has_pointer = false;

    // A paint in progress: what it is still to draw, and the damage asked for meanwhile that it took on.
    struct Paint {
        platform::Rect unpainted;
        platform::Rect taken;
    };

    platform::Color color = platform::black;
    Paint* paint = nullptr;
    platform::Surface* painting = nullptr;
    platform::Surface* paper = nullptr;
    std::unique_ptr<Capture> capture;
};

// The frame's window and what it is drawing on, or null.
platform::Surface* surface_of(RootFrame* frame);

// A failure inside the host that the language never hears of.
struct CHExcept {
    const char* message;

    void report() const;
};

// Standard error in a debug build, and nowhere otherwise.
[[gnu::format(printf, 1, 2)]] void debugger_output(const char* format, ...);

}  // namespace vorn
