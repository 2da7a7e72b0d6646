#include "boxes/canvas/canvas_text.h"

#include <algorithm>

#include "boxes/canvas/canvas.h"
#include "boxes/core/font_graphic.h"
#include "boxes/core/source_buffer.h"
#include "boxes/core/view.h"
#include "boxes/text/selection_owner.h"
#include "boxes/text/verbatim.h"
#include "boxes/widgets/markers.h"
#include "host/primitives.h"

namespace vorn {

// The text of a paragraph

static void init_text(CanvasRasterText* self, Key<Text*> text) { self->EditableRasterText::init(text); }

static TextElement* paragraph_of(CanvasRasterText* self) { return cast<TextElement>(self->parent); }

static void on_root_connection(CanvasRasterText* self) {
    request_key_focus(self);
    self->text->set_current(-1);
    grab_selection(self->selection);
}

static void key_focus_in(CanvasRasterText* self, WindowEvent* event) {
    if (auto* canvas = self->property<EditCanvas*>("canvas"_sym))
        canvas->active_text_element = paragraph_of(self);
    self->editor->key_focus_in.of<EditableRasterText>(event);
}

static void start_next_paragraph(CanvasRasterText* self) {
    TextElement* paragraph = paragraph_of(self);
    Graphic* box = paragraph->parent;
    FFont* font = get_font(self);
    box->insert_object(make<TextElement>(paragraph->copy_bullet(), paragraph->indent),
                       "after"_key = paragraph);
    box->insert_object(make<Frame>("height"_key = font->ascent + font->descent), "after"_key = paragraph);
}

static void edit_paragraph(CanvasRasterText* self, KeyEvent* event) {
    if (event->key == '\r' || event->key == '\n') return start_next_paragraph(self);
    if (is_erasing_key(event->key) && self->text->get_current() == 0) return self->remove();
    self->editor->key_press.of<EditableRasterText>(event);
}

// A paragraph, or a line that the text wraps to, makes the box taller; on a canvas it moves up to stay on it.
// The paragraph may have left its box.
static void key_press(CanvasRasterText* self, KeyEvent* event) {
    Graphic* box = paragraph_of(self)->parent;
    edit_paragraph(self, event);
    if (auto* canvas = box->property<EditCanvas*>("canvas"_sym)) keep_text_on_canvas(canvas, box);
}

// The one above the paragraph, or else the one below it.
static Graphic* spacer_beside(TextElement* paragraph) {
    for (Graphic* sibling : paragraph->parent->each_child())
        if (sibling->next == paragraph) return sibling;
    return paragraph->next;
}

static void remove_paragraph(CanvasRasterText* self) {
    TextElement* paragraph = paragraph_of(self);
    Graphic* box = paragraph->parent;
    Graphic* spacer = spacer_beside(paragraph);
    if (!spacer) return HBell();
    clear_key_focus(self);
    box->remove_object(spacer);
    box->remove_object(paragraph);
}

// Paragraphs

static void append_contents(TextElement* self, Graphic* bullet, Graphic* text) {
    constexpr int spaces_after_bullet = 2;
    self->has_bullet = bullet != nullptr;
    if (bullet) {
        self->append_object(bullet);
        self->append_object(make<Tab>(spaces_after_bullet));
    }
    self->append_object(text);
}

static void init_paragraph(TextElement* self, Graphic* bullet, int indent, Key<Text*> text) {
    self->IndentedBox::init("indent"_key = indent);
    append_contents(self, bullet, make<CanvasRasterText>("itext"_key = text.value()));
}

static CanvasRasterText* text_of(TextElement* self) { return cast<CanvasRasterText>(self->last_child()); }

static Any source_of_paragraph(TextElement* self) {
    const Any bullet = self->has_bullet ? self->children->vorn_source() : Any("void"_sym);
    auto* source = make<SourceBuffer>(class_of(self)->name, bullet, self->indent);
    source->put_keyword("itext"_sym, text_of(self)->text->get_text());
    return source;
}

static Graphic* copy_bullet(TextElement* self) {
    return self->has_bullet ? self->children->clone_graphic() : nullptr;
}

static void increase_indent(TextElement* self, int pixels) {
    self->indent += pixels;
    self->invalidate_layout();
}

static void decrease_indent(TextElement* self, int pixels) {
    if (self->indent < pixels) HBell();
    self->indent = std::max(self->indent - pixels, 0);
    self->invalidate_layout();
}

static void add_bullet(TextElement* self) {
    auto* model = self->property<Graphic*>("bullet"_sym);
    Graphic* bullet = model ? model->clone_graphic() : make<ListItemMarker>();
    Graphic* text = self->children;
    self->remove_object(text);
    append_contents(self, bullet, text);
}

static void remove_bullet(TextElement* self) {
    self->remove_object(self->children->next);
    self->remove_object(self->children);
    self->has_bullet = false;
}

static void toggle_bullet(TextElement* self) { self->has_bullet ? remove_bullet(self) : add_bullet(self); }

// The box

// A saved box is made again from its paragraphs and spacers, which come as the rest arguments.
static void init_box(CanvasTextBox* self, Rest rest) {
    self->RectangularGraphic::init(rest);
    self->set_property("border-width"_key = 5);
    if (!self->children) self->append_object(make<TextElement>(nullptr, 0));
}

static Any source_of_spacer(Graphic* spacer) {
    auto* source = make<SourceBuffer>(class_of(spacer)->name);
    source->put_property(spacer, "height"_sym);
    return source;
}

// The bullet that new paragraphs copy is not written: without it they get the marker that the canvas gives.
static Any source_of_box(CanvasTextBox* self) {
    auto* source = make<SourceBuffer>(class_of(self)->name);
    source->maybe_put_properties(self, "width"_sym, "font-family"_sym, "font-size"_sym, "font-bold?"_sym,
                                 "font-italic?"_sym, "color"_sym, "indent"_sym);
    for (Graphic* child : self->each_child())
        source->put(is_a<TextElement>(child) ? child->vorn_source() : source_of_spacer(child));
    return source;
}

static void request_box_width(CanvasTextBox* self) {
    for (Graphic* child : self->each_child()) child->graphic_request_width();
    self->min_width = self->property<int>("width"_sym);
    self->h_stretch = 0;
}

static void stack_paragraphs(CanvasTextBox* self, int width) {
    int y = 0;
    for (Graphic* child : self->each_child()) {
        child->graphic_set_width(width);
        child->set_position("y"_key = y);
        y += child->graphic_get_min_height();
    }
    self->ascent = y;
    self->descent = 0;
}

void declare_canvas_text() {
    Class<"CanvasRasterText", CanvasRasterText, EditableRasterText>()
        .init<init_text>()
        .override<on_root_connection>("on-root-connection")
        .method<&CanvasRasterText::remove, remove_paragraph>("remove")
        .override<key_focus_in>("key-focus-in")
        .override<key_press>("key-press");
    Class<"TextElement", TextElement, IndentedBox>()
        .field("has-bullet?", &TextElement::has_bullet)
        .init<init_paragraph>()
        .method<&TextElement::copy_bullet, copy_bullet>("copy-bullet")
        .method<&TextElement::increase_indent, increase_indent>("increase-indent")
        .method<&TextElement::decrease_indent, decrease_indent>("decrease-indent")
        .method<&TextElement::toggle_bullet, toggle_bullet>("toggle-bullet")
        .override<source_of_paragraph>("vorn-source");
    Class<"CanvasTextBox", CanvasTextBox, RectangularGraphic>()
        .init<init_box>()
        .override<request_box_width>("rectangular-request-width")
        .override<stack_paragraphs>("rectangular-set-width")
        .override<source_of_box>("vorn-source");
}

}  // namespace vorn
