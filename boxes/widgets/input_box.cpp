#include "boxes/widgets/input_box.h"

#include "boxes/text/text_field.h"
#include "boxes/widgets/button.h"
#include "boxes/widgets/popup.h"

namespace vorn {

static void init(InputBox* self) { self->Hbox::init("input-box"_key = self); }

// A field is marked with its box, because a program may have rerouted the ring that would tell otherwise.
static void add_tab_field(InputBox* self, Graphic* field) {
    if (field->get_property_local("tab-ring"_sym) == self) return;
    field->set_one_property("tab-ring"_sym, self);

    Graphic* last = std::exchange(self->tab_field, field);
    field->set_one_property("tab-to"_sym, last ? last->get_property_local("tab-to"_sym) : field);
    if (last) last->set_one_property("tab-to"_sym, field);
}

static void add_entry(InputBox* self, InputWidget* widget) {
    for (InputWidget* entry : chain(self->entries))
        if (entry == widget) return;
    widget->next = std::exchange(self->entries, widget);
}

static void commit_entries(InputBox* self) {
    for (InputWidget* entry : chain(self->entries)) entry->commit();
}

static void reset_entries(InputBox* self) {
    for (InputWidget* entry : chain(self->entries)) entry->reset();
}

Button* commit_button_body(Graphic* label, InputBox* box) {
    Action* commit = closure([=](Any button) {
        box->commit_entries();
        close_popup(button.as<Graphic*>(), "ok"_sym);
    });
    return make<Button>("label"_key = label, "action"_key = commit);
}

Button* reset_button_body(Graphic* label, InputBox* box) {
    return make<Button>("label"_key = label, "action"_key = closure([=](Any) { box->reset_entries(); }));
}

static void cancel(Any button) { close_popup(button.as<Graphic*>(), "canceled"_sym); }

Button* cancel_button_body(Graphic* label) {
    return make<Button>("label"_key = label, "action"_key = closure<cancel>());
}

void declare_input_box() {
    Class<"InputBox", InputBox, Hbox>()
        .field("tab-field", &InputBox::tab_field)
        .field("entries", &InputBox::entries)
        .field("selected-field", &InputBox::selected_field)
        .init<init>()
        .method<&InputBox::add_tab_field, add_tab_field>("add-tab-field")
        .method<&InputBox::add_entry, add_entry>("add-entry")
        .method<&InputBox::commit_entries, commit_entries>("commit-entries")
        .method<&InputBox::reset_entries, reset_entries>("reset-entries");
    define(commit_button, "commit-button");
    define(reset_button, "reset-button");
    define(cancel_button, "cancel-button");
}

}  // namespace vorn
