#include "boxes/text/editable_text.h"

#include "boxes/core/view.h"
#include "boxes/text/simple_text.h"
#include "gui/graphic_context.h"

namespace vorn {

static Graphic* graphic_of(EditableText* self) { return cast<Graphic>(self); }
static TextProtocol* text_of(EditableText* self) { return cast<TextProtocol>(self); }

static void init(EditableText* self, Key<int> editable) {
    if (editable.value()) graphic_of(self)->set_property("editable?"_key = true);
}

static int is_editable(EditableText* self) { return graphic_of(self)->local_property<bool>("editable?"_sym); }

// The caret

static void stop_blinking(EditableText* self) {
    if (self->timer_event) cancel_timer(std::exchange(self->timer_event, 0));
}

static void start_cursor(EditableText* self) {
    constexpr int blink_milliseconds = 500;
    stop_blinking(self);
    self->cursor = true;
    self->timer_event = graphic_of(self)->set_timer(blink_milliseconds, "repeat"_key = blink_milliseconds);
    graphic_of(self)->invalidate();
}

static void stop_cursor(EditableText* self) {
    stop_blinking(self);
    self->cursor = false;
    graphic_of(self)->invalidate();
}

static void invert_cursor(EditableText* self) { self->cursor = !self->cursor; }

Graphic* blink(Graphic* text_graphic) {
    cast<EditableText>(text_graphic)->invert_cursor();
    text_graphic->invalidate();
    return text_graphic;
}

static void draw_cursor(EditableText* self, GraphicContext* gc, FFont* font) {
    constexpr int caret_width = 2;
    if (!self->cursor) return;
    const auto [x, y] = text_of(self)->index_to_x_y(text_of(self)->get_current());
    gc->draw_line(x, y, x, y + font->line_height(), graphic_of(self)->get_property("color"_sym), caret_width);
}

static void key_focus_in(EditableText* self, WindowEvent*) { self->start_cursor(); }
static void key_focus_out(EditableText* self, WindowEvent*) { self->stop_cursor(); }

// The pointer

static void pointer_press(EditableText* self, PointerEvent* event) {
    if (self->is_editable()) {
        request_key_focus(graphic_of(self));
        text_of(self)->set_current_index(event);
    }
    self->pointer_press.of<SelectEventHandler>(event);
}

static void pointer_motion(EditableText* self, PointerEvent* event) {
    if (self->is_editable() && self->selecting) text_of(self)->set_current_index(event);
    self->pointer_motion.of<SelectEventHandler>(event);
}

static void pointer_release(EditableText* self, PointerEvent* event) {
    if (self->is_editable()) text_of(self)->set_current_index(event);
    self->pointer_release.of<SelectEventHandler>(event);
}

// The keyboard

static bool is_caret_key(int key) { return key >= FPageUpKey && key <= FDownArrowKey; }

// A caret key ends the selection, even one that does not move the caret, so that what is typed next goes in
// at the caret rather than over the selection.
static void handle_cursor_keys(EditableText* self, int key) {
    if (is_caret_key(key) && is_highlighted(graphic_of(self))) cast<SelectableText>(self)->deselected();
    TextProtocol* text = text_of(self);
    const int step = key == FLeftArrowKey ? -1 : key == FRightArrowKey ? 1 : 0;
    const int target = text->get_current() + step;
    if (step == 0 || target < 0 || target > text->get_length()) return;
    text->set_current(target);
    graphic_of(self)->invalidate();
}

static void delete_key(EditableText* self) {
    if (is_highlighted(graphic_of(self)))
        self->cut_text();
    else
        text_of(self)->delete_char();
}

static void type_over_selection(EditableText* self, char character) {
    if (is_highlighted(graphic_of(self))) self->cut_text();
    text_of(self)->insert_char(character);
}

// The timer starts afresh, so that the caret shows right after each key.
static void key_press(EditableText* self, KeyEvent* event) {
    constexpr int delete_code = 127;
    const int key = event->key;
    self->stop_cursor();
    if (key > delete_code)
        self->handle_cursor_keys(key);
    else if (key == delete_code || key == '\b')
        self->delete_key();
    else if (key == '\r')
        type_over_selection(self, '\n');
    else if (key >= ' ')
        type_over_selection(self, static_cast<char>(key));
    else
        return;
    self->start_cursor();
}

// The clipboard and the port

static void write_character(EditableText* self, char character) { text_of(self)->insert_char(character); }

static void write_slice(EditableText* self, Text* text, int start, int count) {
    text_of(self)->insert_text(text, start, count);
}

static void write_text(EditableText* self, Text* text) { write_slice(self, text, 0, text->length); }
static int close_port(EditableText*) { return true; }

// What is pasted takes the place of the selection, as what is typed does.
static void paste_text(EditableText* self, Text* text) {
    if (!self->is_editable()) return;
    if (is_highlighted(graphic_of(self))) self->cut_text();
    write_text(self, text);
}

static Text* cut_text(EditableText* self) {
    if (!self->is_editable() || !is_highlighted(graphic_of(self))) return nullptr;
    const TextRange range = selected_range(graphic_of(self));
    if (range.is_empty()) return ""_text;
    Text* cut = text_of(self)->subtext(range.start, range.count());
    cast<SelectableText>(self)->deselected();
    text_of(self)->delete_range(range.start, range.end);
    return cut;
}

void declare_editable_text() {
    Class<"EditableText", EditableText, SelectEventHandler>()
        .base(&EditableText::port)
        .field("timer-event", &EditableText::timer_event)
        .bit("cursor?", BIT(cursor))
        .init<init>()
        .override<pointer_press>("pointer-press")
        .override<pointer_motion>("pointer-motion")
        .override<pointer_release>("pointer-release")
        .override<key_focus_in>("key-focus-in")
        .override<key_focus_out>("key-focus-out")
        .override<key_press>("key-press")
        .method<&EditableText::is_editable, is_editable>("editable?")
        .method<&EditableText::draw_cursor, draw_cursor>("draw-cursor")
        .method<&EditableText::paste_text, paste_text>("paste-text")
        .method<&EditableText::cut_text, cut_text>("cut-text")
        .method<&EditableText::stop_cursor, stop_cursor>("stop-cursor")
        .method<&EditableText::start_cursor, start_cursor>("start-cursor")
        .method<&EditableText::invert_cursor, invert_cursor>("invert-cursor")
        .method<&EditableText::delete_key, delete_key>("delete-key")
        .method<&EditableText::handle_cursor_keys, handle_cursor_keys>("handle-cursor-keys")
        .override<close_port>("Close")
        .override<write_character>("WriteCh")
        .override<write_text>("WriteText")
        .override<write_slice>("WriteSlice")
        .override<do_nothing>("Flush");
}

}  // namespace vorn
