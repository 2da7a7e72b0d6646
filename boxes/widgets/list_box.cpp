#include "boxes/widgets/list_box.h"

#include "boxes/core/defaults.h"
#include "boxes/widgets/action.h"
#include "boxes/widgets/menu_item.h"
#include "gui/graphic_context.h"

namespace vorn {

constexpr int default_list_height = 75;

static void init_triangle(DownTriangle* self, Rest rest) {
    self->FontGraphic::init("background"_key = gray, rest);
}

static void request_triangle_width(DownTriangle* self) {
    const FFont* font = self->cache_font();
    self->min_width = font->ascent + font->descent;
}

static void set_triangle_width(DownTriangle* self, int) {
    self->ascent = self->font->ascent;
    self->descent = self->font->descent;
}

static void draw_triangle(DownTriangle* self, GraphicContext* gc) {
    constexpr int inset = 4;
    const int side = self->graphic_get_width();
    gc->draw_bevel_rect(0, 0, side, side, "raised"_sym, 2, self->background);
    gc->fill_triangle(side / 2, side - inset, inset, inset, side - inset, inset, black);
}

// A value that is itself a graphic is already the label of its entry, and can have only one parent.
static Graphic* picture_of_value(ListBox* box) {
    Graphic* picture = box->cast_to(box->value);
    return box->value.is<Graphic*>() ? picture->clone_graphic() : picture;
}

static MenuPane* make_entries(ListBox* box, int height) {
    Action* choose = closure([=](Any value) {
        box->set_value(value);
        box->input->commit_unless_boxed();
    });
    auto* pane = make<ScrollingMenuPane>("height"_key = height);
    for (Any value : *box->values)
        pane->append_object(
            make<MenuAction>("label"_key = box->cast_to(value), "action"_key = choose, "value"_key = value));
    return pane;
}

static void init(ListBox* self, Key<Any> value, Key<Action*> action, Key<Symbol*> name, Key<int> height,
                 Rest values) {
    self->MenuBar::init();
    self->set_property("background"_key = white, "margin"_key = 1, "border-style"_key = "sunken"_sym,
                       "font-bold?"_key = false, "name"_key = name.value());
    self->initial_value = self->value = value.value();
    self->action = action_or_none(action);
    self->values = vector_of(values);

    self->value_container = make<Hbox>("background"_key = pc_blue, "color"_key = white);
    self->value_link = self->value_container->append_object(picture_of_value(self));
    self->append_object(
        make<SubMenu>("label"_key = make<Hbox>(self->value_container, make<DownTriangle>()),
                      "cascade"_key = make_entries(self, height.value_or(default_list_height))));
}

static void on_root_connection(ListBox* self) { self->input->join_input_box(); }

static void set_value(ListBox* self, Any value) {
    self->value = value;
    self->value_link = self->value_container->replace_object(self->value_link, picture_of_value(self));
}

static Any commit(ListBox* self) {
    (*self->action)(self);
    return self->value;
}

static void reset(ListBox* self) { self->set_value(self->initial_value); }

static Any get_value(ListBox* self) { return self->value; }

void declare_list_box() {
    Class<"DownTriangle", DownTriangle, FontGraphic>()
        .init<init_triangle>()
        .override<draw_triangle>("draw")
        .override<request_triangle_width>("rectangular-request-width")
        .override<set_triangle_width>("rectangular-set-width");

    Class<"ListBox", ListBox, MenuBar>()
        .base(&ListBox::input)
        .field("action", &ListBox::action)
        .field("initial-value", &ListBox::initial_value)
        .field("value", &ListBox::value)
        .field("value-link", &ListBox::value_link)
        .field("value-container", &ListBox::value_container)
        .field("values", &ListBox::values)
        .init<init>()
        .override<on_root_connection>("on-root-connection")
        .method<&ListBox::set_value, set_value>("set-value")
        .override<commit>("commit")
        .override<reset>("reset")
        .override<get_value>("get-value");
}

}  // namespace vorn
