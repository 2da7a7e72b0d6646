#include "elaborate/reader/buffered_forms.h"

#include "elaborate/reader/form_pool.h"
#include "elaborate/reader/lexical.h"

namespace vorn {

namespace {

// Where a buffered form stands: going back there puts its place in the text back too.
struct ReadPosition {
    int offset;
    int line;
    int column;
    int lines_unreported;
    int column_unreported;

    static ReadPosition of(BufferedForm* form) {
        return {form->checkpoint(), form->line, form->column, form->lines_unreported,
                form->column_unreported};
    }

    void restore(BufferedForm* form) const {
        form->rewind(offset);
        form->line = line;
        form->column = column;
        form->lines_unreported = lines_unreported;
        form->column_unreported = column_unreported;
    }
};

}  // namespace

static Form* get_keyword_arg(BufferedForm* self) {
    const ReadPosition before = ReadPosition::of(self);
    Form* item = self->Parse().try_as<Form*>();
    if (item && item->infix_op() == ":KEY"_sym) return item;

    before.restore(self);
    return nullptr;
}

namespace string_buffer_form {

static void init(StringBufferForm* self, Text* source, int line, int column) {
    self->Form::init(source, line, column);
    self->next = nullptr;
    self->buffer = get_string_buffer();
    self->freed = false;
    self->refcnt = 0;
}

static int peek_character(StringBufferForm* self) {
    const StringBuffer* buffer = self->buffer;
    return buffer && buffer->ptr < buffer->len ? buffer->buf->at(buffer->ptr) : end_of_input;
}

static int read_character(StringBufferForm* self) {
    const int character = peek_character(self);
    if (character == end_of_input) return end_of_input;
    ++self->buffer->ptr;
    return self->UpdatePosition(character);
}

static void write_character(StringBufferForm* self, char character) { self->buffer->append(character); }

static void write_text(StringBufferForm* self, Text* text) { self->buffer->append(text->view()); }

static int checkpoint(StringBufferForm* self) { return self->buffer ? self->buffer->ptr : 0; }

static void rewind(StringBufferForm* self, int position) {
    if (self->buffer) self->buffer->ptr = position;
}

static Form* alloc_sub_form(StringBufferForm* self) {
    return AllocSlaveStringBufferForm(self, self->buffer->buf, self->buffer->ptr, self->source, self->line,
                                      self->column);
}

static void do_recycle(StringBufferForm* self) {
    self->freed = self->refcnt > 0;
    if (self->freed || !self->buffer) return;
    release_string_buffer(std::exchange(self->buffer, nullptr));
    pool_form(&Context::free_string_buffer_forms, self);
}

static void decrement_ref_count(StringBufferForm* self) {
    if (self->refcnt > 0) --self->refcnt;
    if (self->refcnt == 0 && self->freed) self->DoRecycle();
}

static void declare() {
    Class<"StringBufferForm", StringBufferForm, BufferedForm>()
        .field("next", &StringBufferForm::next)
        .field("buffer", &StringBufferForm::buffer)
        .field("freed", &StringBufferForm::freed)
        .field("refcnt", &StringBufferForm::refcnt)
        .init<init>()
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh")
        .override<write_character>("WriteCh")
        .override<write_text>("WriteText")
        .override<do_recycle>("DoRecycle")
        .override<alloc_sub_form>("AllocSubForm")
        .override<checkpoint>("checkpoint")
        .override<rewind>("rewind")
        .method<&StringBufferForm::DecrementRefCnt, decrement_ref_count>("DecrementRefCnt");
}

}  // namespace string_buffer_form

StringBufferForm* AllocStringBufferForm(Text* source, int line, int column) {
    StringBufferForm* form = take_form(&Context::free_string_buffer_forms);
    form->init(source, line, column);
    return form;
}

namespace slave_form {

using Slave = SlaveStringBufferForm;

static void init(Slave* self, Text* text, int start, Text* source, int line, int column) {
    self->Form::init(source, line, column);
    self->next = nullptr;
    self->t = text;
    self->start = self->end = self->ptr = start;
}

static int peek_character(Slave* self) {
    return self->ptr < self->end ? self->t->at(self->ptr) : end_of_input;
}

static int read_character(Slave* self) {
    return self->ptr < self->end ? self->UpdatePosition(self->t->at(self->ptr++)) : end_of_input;
}

// The window grows over the character instead of taking a copy. A line comment that was passed over since the
// last call lies in the shared text too, so the window takes that in first.
static int copy_character(Slave* self, Form* from) {
    const int character = from->ReadCh();
    if (character == end_of_input) return end_of_input;
    if (character == '\n')
        while (self->t->at(self->end) != '\n') ++self->end;
    ++self->end;
    return character;
}

static int checkpoint(Slave* self) { return self->ptr; }
static void rewind(Slave* self, int position) { self->ptr = position; }

static Form* alloc_sub_form(Slave* self) {
    return AllocSlaveStringBufferForm(self->parent, self->t, self->ptr, self->source, self->line,
                                      self->column);
}

static void do_recycle(Slave* self) {
    self->ptr = self->end;
    if (self->parent) std::exchange(self->parent, nullptr)->DecrementRefCnt();
    pool_form(&Context::free_slave_string_buffer_forms, self);
}

static void declare() {
    Class<"SlaveStringBufferForm", Slave, BufferedForm>()
        .field("next", &Slave::next)
        .field("parent", &Slave::parent)
        .field("t", &Slave::t)
        .field("start", &Slave::start)
        .field("end", &Slave::end)
        .field("ptr", &Slave::ptr)
        .init<init>()
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh")
        .override<do_recycle>("DoRecycle")
        .override<copy_character>("CopyCh")
        .override<alloc_sub_form>("AllocSubForm")
        .override<checkpoint>("checkpoint")
        .override<rewind>("rewind");
}

}  // namespace slave_form

SlaveStringBufferForm* AllocSlaveStringBufferForm(StringBufferForm* parent, Text* t, int start, Text* source,
                                                  int line, int column) {
    SlaveStringBufferForm* form = take_form(&Context::free_slave_string_buffer_forms);
    form->init(t, start, source, line, column);
    form->parent = parent;
    ++parent->refcnt;
    return form;
}

namespace text_reader_form {

static void init(TextReaderForm* self, Text* text, Key<Text*> source, Key<int> line, Key<int> column) {
    self->Form::init(source.value(), line.value(), column.value());
    self->t = text;
    self->ptr = 0;
    self->len = text->length;
}

static int peek_character(TextReaderForm* self) {
    return self->ptr < self->len ? self->t->at(self->ptr) : end_of_input;
}

static int read_character(TextReaderForm* self) {
    return self->ptr < self->len ? self->t->at(self->ptr++) : end_of_input;
}

static int checkpoint(TextReaderForm* self) { return self->ptr; }
static void rewind(TextReaderForm* self, int position) { self->ptr = position; }

static void declare() {
    Class<"TextReaderForm", TextReaderForm, BufferedForm>()
        .field("t", &TextReaderForm::t)
        .field("ptr", &TextReaderForm::ptr)
        .field("len", &TextReaderForm::len)
        .init<init>()
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh")
        .override<checkpoint>("checkpoint")
        .override<rewind>("rewind");
}

}  // namespace text_reader_form

Text* form_to_text(Form* form) {
    StringBuffer* characters = get_string_buffer();
    while (form->PeekCh() != end_of_input) keep_next(characters, form);
    return characters->take_text();
}

BufferedForm* form_to_buffered_form(Form* form) {
    if (auto* buffered = try_cast<BufferedForm>(form)) return buffered;
    StringBufferForm* copy = AllocStringBufferForm(form->source, form->line, form->column);
    while (copy->CopyCh(form) != end_of_input) continue;
    return copy;
}

Text* CopyText(Text* text, int start, int end) {
    return make_text(text->view(start, end - start), the_current_context()->default_area);
}

void declare_buffered_forms() {
    Class<"BufferedForm", BufferedForm, Form>()
        .abstract<&BufferedForm::checkpoint>("checkpoint")
        .abstract<&BufferedForm::rewind>("rewind")
        .method<&BufferedForm::get_keyword_arg, get_keyword_arg>("get-keyword-arg");
    string_buffer_form::declare();
    define<AllocStringBufferForm>("AllocStringBufferForm");
    slave_form::declare();
    define<AllocSlaveStringBufferForm>("AllocSlaveStringBufferForm");
    text_reader_form::declare();
    define<CopyText>("CopyText");
    define<form_to_text>("form-to-text");
    define<form_to_buffered_form>("form->BufferedForm");
}

}  // namespace vorn
