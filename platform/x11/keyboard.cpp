#include "platform/x11/keyboard.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/encoding.h"
#include "platform/x11/event_loop.h"
#include "platform/x11/focus.h"
#include "platform/x11/pointer.h"

namespace platform {
namespace {

constexpr int no_character = -1;

// clang-format off
constexpr std::pair<KeySym, int> named_keys[] = {
    {XK_BackSpace, key::backspace}, {XK_Tab, key::tab}, {XK_Return, key::enter}, {XK_KP_Enter, key::enter},
    {XK_Escape, key::escape}, {XK_space, key::space}, {XK_Pause, key::pause}, {XK_Clear, key::clear},
    {XK_Shift_L, key::shift}, {XK_Shift_R, key::shift}, {XK_Control_L, key::control}, {XK_Control_R, key::control},
    {XK_Alt_L, key::alt}, {XK_Alt_R, key::alt}, {XK_Caps_Lock, key::caps_lock},
    {XK_Num_Lock, key::num_lock}, {XK_Scroll_Lock, key::scroll_lock},
    {XK_Super_L, key::left_system}, {XK_Super_R, key::right_system}, {XK_Menu, key::apps},
    {XK_Prior, key::page_up}, {XK_Next, key::page_down}, {XK_End, key::end}, {XK_Home, key::home},
    {XK_Left, key::left}, {XK_Up, key::up}, {XK_Right, key::right}, {XK_Down, key::down},
    {XK_Insert, key::insert}, {XK_Delete, key::del},
    {XK_KP_Prior, key::page_up}, {XK_KP_Next, key::page_down}, {XK_KP_End, key::end}, {XK_KP_Home, key::home},
    {XK_KP_Left, key::left}, {XK_KP_Up, key::up}, {XK_KP_Right, key::right}, {XK_KP_Down, key::down},
    {XK_KP_Insert, key::insert}, {XK_KP_Delete, key::del}, {XK_KP_Begin, key::clear},
    {XK_KP_Multiply, key::multiply}, {XK_KP_Add, key::add}, {XK_KP_Separator, key::separator},
    {XK_KP_Subtract, key::subtract}, {XK_KP_Decimal, key::decimal}, {XK_KP_Divide, key::divide},
    {XK_Select, key::select}, {XK_Execute, key::execute}, {XK_Print, key::print_screen}, {XK_Help, key::help},
    {XK_semicolon, key::semicolon}, {XK_equal, key::equals}, {XK_comma, key::comma}, {XK_minus, key::minus},
    {XK_period, key::period}, {XK_slash, key::slash}, {XK_grave, key::backquote}, {XK_apostrophe, key::quote},
    {XK_bracketleft, key::left_bracket}, {XK_backslash, key::backslash}, {XK_bracketright, key::right_bracket},
};
// clang-format on

KeySym symbol_of(const XKeyEvent& event, unsigned x_state) {
    KeySym symbol = NoSymbol;
    unsigned consumed;
    XkbLookupKeySym(display(), event.keycode, x_state, &consumed, &symbol);
    return symbol;
}

int character_of(KeySym symbol) {
    constexpr KeySym unicode_base = 0x1000000;
    switch (symbol) {
        case XK_BackSpace: return '\b';
        case XK_Tab:
        case XK_ISO_Left_Tab: return '\t';
        case XK_Return:
        case XK_KP_Enter: return '\r';
        case XK_Escape: return 0x1b;
        case XK_Delete: return 0x7f;
        case XK_EuroSign: return *from_code_point(U'€');
        case XK_OE: return *from_code_point(U'Œ');
        case XK_oe: return *from_code_point(U'œ');
    }
    if (symbol >= XK_KP_Multiply && symbol <= XK_KP_9) return symbol - XK_KP_0 + '0';
    if (symbol >= ' ' && symbol <= 0xff) return symbol;
    auto character = symbol > unicode_base ? from_code_point(symbol - unicode_base) : std::nullopt;
    return character ? *character : no_character;
}

int control_character(int key) {
    if (key >= 'A' && key <= 'Z') return key - 'A' + 1;
    if (key >= key::left_bracket && key <= key::right_bracket) return key - key::left_bracket + 0x1b;
    if (key == key::enter) return '\n';
    if (key == key::backspace) return 0x7f;
    return no_character;
}

int typed_character(const XKeyEvent& event, int key) {
    if (event.state & ControlMask && control_character(key) != no_character) return control_character(key);
    unsigned x_state = event.state & ~(ControlMask | Mod1Mask);
    if (x_state & ShiftMask) x_state &= ~LockMask;  // Shift gives a capital whatever the lock says
    return character_of(symbol_of(event, x_state));
}

// X reports the modifiers as they were before the event, and of Caps Lock only the lamp.
InputState state_after(const XKeyEvent& event, int key) {
    static bool caps_lock_held = false;
    bool down = event.type == KeyPress;
    InputState state = input_state(event.state);
    if (key == key::shift) state.shift = down;
    if (key == key::control) state.control = down;
    if (key == key::alt) state.alt = down;
    if (key == key::caps_lock) caps_lock_held = down;
    state.caps_lock = caps_lock_held;
    return state;
}

}  // namespace

int virtual_key(const XKeyEvent& event) {
    // A key keeps its number under every modifier, except that Num Lock switches the keypad.
    KeySym symbol =
        symbol_of(event, event.state & ~(ShiftMask | LockMask | ControlMask | Mod1Mask | Mod5Mask));
    if (symbol >= XK_a && symbol <= XK_z) return symbol - XK_a + 'A';
    if (symbol >= XK_0 && symbol <= XK_9) return symbol;
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return symbol - XK_KP_0 + key::numpad0;
    if (symbol >= XK_F1 && symbol <= XK_F24) return symbol - XK_F1 + key::f1;
    for (auto [named_symbol, key] : named_keys)
        if (named_symbol == symbol) return key;
    return 0;
}

void handle_key_event(NativeWindow& addressed, const XKeyEvent& source) {
    last_input_time() = source.time;
    bool down = source.type == KeyPress;
    int key = virtual_key(source);
    NativeWindow* window = focused_window() ? focused_window() : &addressed;
    Event event = pointer_event(down ? Event::Kind::key_down : Event::Kind::key_up, *window,
                                {source.x_root, source.y_root}, state_after(source, key));
    event.key = key;
    if (down) event.character = typed_character(source, key);
    post(event);
}

}  // namespace platform
