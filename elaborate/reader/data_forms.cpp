#include "elaborate/reader/data_forms.h"

#include "elaborate/reader/form_pool.h"
#include "kernel/buffer.h"

namespace vorn {

Form* empty_form;

static int no_character(Form*) { return end_of_input; }

static Any as_infix_operator(Any head) {
    return head == ":SLOT"_sym || head == ":TYPE"_sym || head == ":KEY"_sym ? head : Any();
}

static Any take_first(List*& list) { return std::exchange(list, list->rest)->first; }

namespace any_buffer_form {

static void init(AnyBufferForm* self, Text* source, int line, int column) {
    self->Form::init(source, line, column);
    self->next = nullptr;
    self->buffer = get_buffer();
    self->ptr = 0;
}

static void put(AnyBufferForm* self, Any value) {
    if (!self->buffer) self->buffer = get_buffer();
    self->buffer->put(value);
}

static void drop_buffer(AnyBufferForm* self) {
    if (self->buffer) release_buffer(std::exchange(self->buffer, nullptr));
    self->ptr = 0;
}

static int is_end(AnyBufferForm* self) { return !self->buffer || self->ptr >= self->buffer->len; }

// There is one of these for every x:int, and hardly any is recycled, so the buffer goes back with the last
// element.
static Any next(AnyBufferForm* self, Key<int>, Key<int>) {
    if (is_end(self)) return {};
    const Any element = self->buffer->buf->at(self->ptr++);
    if (is_end(self)) drop_buffer(self);
    return element;
}

static Any infix_op(AnyBufferForm* self) {
    return self->buffer ? as_infix_operator(self->buffer->buf->at(0)) : Any();
}

static void do_recycle(AnyBufferForm* self) {
    drop_buffer(self);
    pool_form(&Context::free_any_buffer_forms, self);
}

static void declare() {
    Class<"AnyBufferForm", AnyBufferForm, Form>()
        .field("next", &AnyBufferForm::next)
        .field("buffer", &AnyBufferForm::buffer)
        .field("ptr", &AnyBufferForm::ptr)
        .init<init>()
        .override<no_character>("ReadCh")
        .override<no_character>("PeekCh")
        .override<do_recycle>("DoRecycle")
        .override<is_end>("end?")
        .override<do_nothing>("AllocSubForm")
        .override<do_nothing>("Read")
        .override<next>("Next")
        .override<infix_op>("infix-op")
        .method<&AnyBufferForm::Put, put>("Put");
}

}  // namespace any_buffer_form

AnyBufferForm* AllocAnyBufferForm(Text* source, int line, int column) {
    AnyBufferForm* form = take_form(&Context::free_any_buffer_forms);
    form->init(source, line, column);
    return form;
}

namespace list_form {

static void init_cell(ListAsForm* self, Any first, List* rest, Text* source, int line) {
    self->first = first;
    self->rest = rest;
    self->source = source;
    self->line = line;
}

static void init(ListForm* self, List* list, Text* source, int line) {
    self->Form::init(source, line, 0);
    self->next = nullptr;
    self->l = list;
}

static int is_end(ListForm* self) { return !self->l; }

static Any next(ListForm* self, Key<int>, Key<int>) {
    if (!self->l) return {};
    const Any element = take_first(self->l);
    if (element.is_void()) return empty_form;
    if (auto* cell = element.try_as<ListAsForm*>()) return AllocListForm(cell, cell->source, cell->line);
    if (auto* list = element.try_as<List*>()) return AllocListForm(list, self->source, self->line);
    return element;
}

static Any infix_op(ListForm* self) { return self->l ? as_infix_operator(self->l->first) : Any(); }

static void do_recycle(ListForm* self) {
    self->l = nullptr;
    pool_form(&Context::free_list_forms, self);
}

static void declare() {
    Class<"ListAsForm", ListAsForm, List>()
        .field("source", &ListAsForm::source)
        .field("line", &ListAsForm::line)
        .init<init_cell>();
    Class<"ListForm", ListForm, Form>()
        .field("next", &ListForm::next)
        .field("l", &ListForm::l)
        .init<init>()
        .override<no_character>("ReadCh")
        .override<no_character>("PeekCh")
        .override<do_recycle>("DoRecycle")
        .override<is_end>("end?")
        .override<do_nothing>("AllocSubForm")
        .override<do_nothing>("Read")
        .override<next>("Next")
        .override<infix_op>("infix-op");
}

}  // namespace list_form

ListForm* AllocListForm(List* list, Text* source, int line) {
    ListForm* form = take_form(&Context::free_list_forms);
    form->init(list, source, line);
    return form;
}

namespace source_form {

static void init_source(Source* self, Text* source, int line, Rest values) {
    ListBuilder list;
    for (Any value : values) list.append(value);
    self->source = source;
    self->line = line;
    self->l = list.finish();
}

static Form* as_form(Source* self) { return make<SourceForm>(self->source, self->line, self->l); }

static void init(SourceForm* self, Text* source, int line, List* list) {
    self->Form::init(source, line, 0);
    self->l = list;
}

static int is_end(SourceForm* self) { return !self->l; }

static Any next(SourceForm* self, Key<int>, Key<int>) {
    if (!self->l) return {};
    const Any element = take_first(self->l);
    auto* thunk = element.try_as<Proc<Any()>*>();
    return thunk ? (*thunk)() : element;
}

static void declare() {
    Class<"Source", Source>()
        .field("source", &Source::source)
        .field("line", &Source::line)
        .field("l", &Source::l)
        .init<init_source>()
        .method<&Source::as_form, as_form>("as-form");
    Class<"SourceForm", SourceForm, Form>()
        .field("l", &SourceForm::l)
        .init<init>()
        .override<is_end>("end?")
        .override<next>("Next");
}

}  // namespace source_form

static int always_at_end(Form*) { return true; }

void declare_data_forms() {
    any_buffer_form::declare();
    define<AllocAnyBufferForm>("AllocAnyBufferForm");
    list_form::declare();
    define<AllocListForm>("AllocListForm");
    source_form::declare();

    // It stands for the empty body of a document form too, which is read as characters.
    Class<"empty-form-class", EmptyFormClass, Form>()
        .override<no_character>("ReadCh")
        .override<no_character>("PeekCh")
        .override<always_at_end>("end?")
        .override<do_nothing>("Next");
    empty_form = allocate<EmptyFormClass>();
    define_constant("empty-form", empty_form);
}

}  // namespace vorn
