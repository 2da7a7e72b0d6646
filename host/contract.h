// The objects that the host fills, reads and calls. Their methods have their bodies in gui/.
//
// Each window belongs to one RootFrame. For every event the host refills one reusable event object and calls
// one method of the frame, so a handler that needs the values later must copy them.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct InputPort;

// The bits of WindowEvent::state.
enum InputBit : int {
    FButton1 = 1 << 0,
    FButton2 = 1 << 1,
    FButton3 = 1 << 2,
    FButton4 = 1 << 3,
    FButton5 = 1 << 4,
    FShift = 1 << 5,
    FControl = 1 << 6,
    FLock = 1 << 7,
    FMod1 = 1 << 8,
    FMod2 = 1 << 9,
    FMod3 = 1 << 10,
    FMod4 = 1 << 11,
    FMod5 = 1 << 12,
};

// The keys that type no character. Delete is not among them: it types 127.
// clang-format off
enum KeyCode : int {
    FClearKey = 128, FEscKey, FPageUpKey, FPageDownKey, FEndKey, FHomeKey,
    FLeftArrowKey, FUpArrowKey, FRightArrowKey, FDownArrowKey,
    FSelectKey, FPrintKey, FExecuteKey, FPrintScrnKey, FInsertKey,
    FHelpKey = 144, FAppsKey,
    FNumpad0Key, FNumpad9Key = FNumpad0Key + 9,
    FMultiplyKey, FAddKey, FSeparatorKey, FSubtractKey, FDecimalKey, FDivideKey,
    FF1Key, FF24Key = FF1Key + 23,
    FNumlockKey, FScrollKey,
    FAttnKey, FCrselKey, FExselKey, FEreofKey, FPlayKey, FZoomKey, FNonameKey, FPa1Key, FOemClearKey,
    FShiftKey = 208, FCtrlKey, FLockKey, FMod1Key, FMod5Key = FMod1Key + 4,
};
// clang-format on

enum DropEffect : int {
    drop_effect_none = 0,
    drop_effect_copy = 1,
    drop_effect_move = 2,
    drop_effect_link = 4,
    drop_effect_any = 7,
    drop_effect_scroll = 1 << 31,
};

enum WindowKind : int { FStandardWindow = 1, FMenuWindow, FChildWindow };
enum ClipboardFormat : int { CF_TEXT = 1, CF_HDROP = 15 };

struct Event : Object {
    Object* hit;  // left to the toolkit
};

struct WindowEvent : Event {
    int x;  // in the window's client area
    int y;
    int time;  // in milliseconds
    int state;
};

struct PointerEvent : WindowEvent {
    int button;
};

struct KeyEvent : WindowEvent {
    int key;
};

struct DragEvent : WindowEvent {
    int effect;  // what the source allows; the handler leaves its choice here
};

// Covers left <= x < right and top <= y < bottom.
struct FRect : Object {
    int left;
    int top;
    int right;
    int bottom;
    FRect* next;  // in the context's pool

    METHOD(free, void());
    METHOD(set, void(Key<int, "left">, Key<int, "top">, Key<int, "right">, Key<int, "bottom">));  // else -1
    METHOD(intersect, int(FRect* other, FRect* result_or_null));
    METHOD(enclose, int(FRect* other));
    METHOD(contains_point, int(int x, int y));

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    void assign(int new_left, int new_top, int new_right, int new_bottom) {
        left = new_left;
        top = new_top;
        right = new_right;
        bottom = new_bottom;
    }
    void assign(const FRect* other) { assign(other->left, other->top, other->right, other->bottom); }
};

struct RootFrame : Object {
    INIT();
    METHOD(SetRootParameters, void(int client_width, int client_height, int client_x, int client_y,
                                   int window_left, int window_top, int window_width, int window_height));
    METHOD(Repaint, void(FRect* damage));
    METHOD(Reconfigure, void(int width, int height, int x, int y));
    METHOD(Show, void());
    METHOD(Hide, void());
    METHOD(Raise, void());
    METHOD(Lower, void());
    METHOD(close, void());
    METHOD(ButtonDownEventHandler, void(PointerEvent*));
    METHOD(ButtonUpEventHandler, void(PointerEvent*));
    METHOD(PointerMotionEventHandler, void(PointerEvent*));
    METHOD(KeyDownEventHandler, void(KeyEvent*));
    METHOD(KeyUpEventHandler, void(KeyEvent*));  // never called by the host
    METHOD(RawKeyDownEventHandler, void(KeyEvent*));
    METHOD(RawKeyUpEventHandler, void(KeyEvent*));
    METHOD(EnterEventHandler, void(WindowEvent*));
    METHOD(LeaveEventHandler, void(WindowEvent*));
    METHOD(SetFocusEventHandler, void(WindowEvent*));
    METHOD(LoseFocusEventHandler, void(WindowEvent*));
    METHOD(DragEnterEventHandler, void(DragEvent*));
    METHOD(DragLeaveEventHandler, void());
    METHOD(DragOverEventHandler, void(DragEvent*));
    METHOD(DropEventHandler, void(DragEvent*));
};

// Whatever a drag carries inside this process.
struct DataSource : Object {
    METHOD(get_data, Any(Key<Type*, "t">));
    METHOD(get_data_type, Type*());
    METHOD(first_type, Type*());
    METHOD(next_type, Type*());
    METHOD(get_effect, int());
    METHOD(give_feedback, void(int effect));
    METHOD(source_dropped_on_target, void(int effect));
};

struct HDataSourceFormats : Object {
    int format;
    HDataSourceFormats* next;
};

// Components run from 0 to FMaxIntensity. Within a context, equal colours are the same object.
struct FColor : Object {
    FColor* next;
    FColor* lt3D;  // the light and dark companions, once Alloc3DColors has been called
    FColor* dk3D;
    int r;
    int g;
    int b;
    int pixel;  // the host colour

    INIT(int r, int g, int b);
    METHOD(vorn_source, Any());
    METHOD(darker, int(int component));
    METHOD(lighter, int(int component));
    METHOD(Alloc3DColors, void());
};

// Rows from the top, four bytes to a pixel: blue, green, red, unused.
struct HostBitmap : Object {
    Text* win32_bits;
    Text* win32_mask_bits;  // a pixel is drawn where this is 0; null draws them all
    int width;
    int height;
};

struct FPixmap : Object {
    int width;
    int height;
    Array<FColor*>* pixels;  // row by row; null is transparent
    int hpixmap;
    int hmask;
    HostBitmap* host_bitmap;  // null when it has to be made again

    INIT(Key<int, "width">, Key<int, "height">);
    METHOD(Invalidate, void());
    METHOD(make_host_bitmap, void());
    METHOD(GetPixel, FColor*(int x, int y));
    METHOD(PutPixel, void(int x, int y, FColor* color));
    METHOD(PPMData, int(InputPort* port));
    METHOD(LoadPPMFile, void(InputPort* port));
};

}  // namespace vorn
