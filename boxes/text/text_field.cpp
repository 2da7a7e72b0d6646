#include "boxes/text/text_field.h"

#include <algorithm>

#include "boxes/core/view.h"
#include "boxes/text/selection_owner.h"
#include "boxes/widgets/action.h"
#include "boxes/widgets/input_box.h"

namespace vorn {

constexpr int text_margin = 3;

// TextField

static void init(TextField* self, Key<Action*> action, Key<int> size, Key<Text*> value, Rest rest) {
    self->initial_value = value.value() ? value.value() : ""_text;
    self->thunk = action_or_none(action);
    self->EditVerbatim::init("itext"_key = self->initial_value, "size"_key = size, rest,
                             "margin"_key = text_margin);
}

static void on_root_connection(TextField* self) {
    InputBox* box = self->widget->get_input_box();
    if (!box) return;
    box->add_tab_field(self);
    box->add_entry(self->widget);
}

static void invalidate_layout(TextField* self) { self->invalidate(); }

static void request_width(TextField* self) {
    self->rectangular_request_width.of<EditVerbatim>();
    self->total_height = std::max(self->total_height, self->font->ascent + self->font->descent);
}

static void set_width(TextField* self, int width) {
    self->rectangular_set_width.of<EditVerbatim>(width);
    self->v_stretch = 0;
}

static int find_index(TextField* self, int x, int) { return self->text->find_index.of<Verbatim>(x, 0); }

static void key_focus_in(TextField* self, WindowEvent* event) {
    self->set_property("border-style"_key = "black"_sym);
    self->editor->key_focus_in.of<EditableText>(event);
}

static void key_focus_out(TextField* self, WindowEvent* event) {
    self->set_property("border-style"_key = "sunken"_sym);
    self->editor->key_focus_out.of<EditableText>(event);
}

// The ring of an input box holds text fields, which take the keyboard themselves, and text boxes, whose text
// takes it.
static void take_tab_focus(Graphic* next) {
    if (auto* box = try_cast<TextBox>(next))
        box->set_focus();
    else
        request_key_focus(next);
}

// A field answers the clipboard's keys as the host's own fields do; the longer texts leave them to the Edit
// menu. Each works on the field itself, which becomes the selection's owner if it is not already.
static bool run_clipboard_key(TextField* self, KeyEvent* event) {
    constexpr auto control = [](char letter) { return letter - 'A' + 1; };
    if (!(event->state & FControl)) return false;
    const int key = event->key;
    if (key != control('A') && key != control('C') && key != control('V') && key != control('X'))
        return false;
    if (!has_selection(self->selection)) grab_selection(self->selection);
    if (key == control('A')) select_all();
    if (key == control('C')) copy_to_clipboard();
    if (key == control('V')) paste_from_clipboard();
    if (key == control('X')) cut_to_clipboard();
    return true;
}

static void key_press(TextField* self, KeyEvent* event) {
    if (run_clipboard_key(self, event)) {
        self->invalidate();
    } else if (event->key == '\r') {
        clear_key_focus(self);
        self->widget->commit();
    } else if (auto* next = self->get_property_local("tab-to"_sym).try_as<Graphic*>();
               next && event->key == '\t') {
        take_tab_focus(next);
    } else {
        self->editor->key_press.of<EditableText>(event);
    }
}

// A field holds one line, so a paste ends at its first line break: the lines after it would be kept out of
// sight, where no selection reaches them.
static void paste_line(TextField* self, Text* text) {
    const std::string_view pasted = text->view();
    const std::size_t line_end = pasted.find_first_of("\r\n");
    self->editor->paste_text.of<EditableText>(
        line_end == pasted.npos ? text : make_text(pasted.substr(0, line_end)));
}

static Any get_value(TextField* self) { return self->text->get_text(); }
static void reset(TextField* self) { self->text->set_text(self->initial_value); }

static Any commit(TextField* self) {
    (*self->thunk)(self);
    return self->widget->get_value();
}

// TextBox

static void init_box(TextBox* self, Key<Action*> action, Key<Text*> value, Rest rest) {
    self->rt = make<EditableRasterText>("itext"_key = value);
    self->thunk = action_or_none(action);
    style_as_editor(self);
    self->Frame::init(make<Hbox>(self->rt, "margin"_key = text_margin), rest);
}

static void set_focus(TextBox* self) {
    request_key_focus(self->rt);
    self->rt->text->set_current(-1);
    grab_selection(self->rt->selection);
}

static void press_beside_text(TextBox* self, PointerEvent*) { self->set_focus(); }

static void join_tab_ring(TextBox* self) {
    if (auto* box = self->property<InputBox*>("input-box"_sym)) box->add_tab_field(self);
}
static Any get_box_value(TextBox* self) { return self->rt->text->get_text(); }

void declare_text_fields() {
    Class<"TextField", TextField, EditVerbatim>()
        .base(&TextField::widget)
        .field("thunk", &TextField::thunk)
        .field("initial-value", &TextField::initial_value)
        .init<init>()
        .override<on_root_connection>("on-root-connection")
        .override<invalidate_layout>("invalidate-layout")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .override<find_index>("find-index")
        .override<key_focus_in>("key-focus-in")
        .override<key_focus_out>("key-focus-out")
        .override<key_press>("key-press")
        .override<paste_line>("paste-text")
        .override<commit>("commit")
        .override<reset>("reset")
        .override<get_value>("get-value");
    Class<"TextBox", TextBox, Frame>()
        .base(&TextBox::events)
        .field("rt", &TextBox::rt)
        .field("thunk", &TextBox::thunk)
        .init<init_box>()
        .method<&TextBox::set_focus, set_focus>("set-focus")
        .method<&TextBox::get_value, get_box_value>("get-value")
        .override<join_tab_ring>("on-root-connection")
        .override<press_beside_text>("pointer-press");
}

}  // namespace vorn
