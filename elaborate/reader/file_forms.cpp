#include "elaborate/reader/file_forms.h"

#include <algorithm>

#include "elaborate/reader/form_pool.h"
#include "kernel/file_port.h"
#include "kernel/hooks.h"
#include "kernel/printer.h"
#include "kernel/text.h"
#include "runtime/files.h"

namespace vorn {

Symbol* get_filename_content_type(Text* name) {
    const auto has_extension = [&](std::string_view extension) {
        return name && name->view().size() >= extension.size() &&
               std::ranges::equal(name->view().substr(name->length - extension.size()), extension, {},
                                  char_upcase);
    };
    if (has_extension(".VORN") || has_extension(".VOR")) return "application/vorn"_sym;
    if (has_extension(".GIF")) return "image/gif"_sym;
    return "text/html"_sym;
}

namespace file_form {

// Every node compiled from the file keeps this text, so it must outlive the area in which the file is read. A
// relative name is relative to the process's folder, and the external name says which that is.
static Text* source_name(Text* filename) {
    const std::string_view name = filename->view();
    if (name.starts_with('/')) return concatenate({"/local/", name}, the_current_context()->default_area);
    return concatenate({"/local/", current_directory()->view(), "/", name},
                       the_current_context()->default_area);
}

static void init(FileForm* self, Text* name, int line, int column, Key<int> is_standard_input) {
    self->Form::init(name ? source_name(name) : nullptr, line, column);
    self->next = nullptr;
    if (!self->buffer)
        self->buffer = new_array<char>(FileFormBufferSize, the_current_context()->default_area);
    self->len = self->ptr = 0;
    self->eof = false;
    self->fileid = is_standard_input.value() ? standard_input_handle : open_or_fail(name, "r"_text);
}

static int close(FileForm* self) {
    if (self->fileid > standard_input_handle) host_close(std::exchange(self->fileid, no_handle));
    return true;
}

static void refill(FileForm* self) {
    if (self->eof) return;

    // A read that raises leaves the form at its end. Otherwise the debugger, which the error opens, would try
    // standard input again, and so on for ever.
    self->eof = true;
    if (self->fileid == no_handle) return;
    self->len = host_read(self->fileid, self->buffer, 0, self->buffer->length);
    self->ptr = 0;
    self->eof = self->len == 0;
    if (self->eof) close(self);
}

static int peek_character(FileForm* self) {
    if (self->ptr >= self->len) self->Refill();
    return self->ptr < self->len ? self->buffer->at(self->ptr) : end_of_input;
}

static int read_character(FileForm* self) {
    const int character = peek_character(self);
    if (character == end_of_input) return end_of_input;
    ++self->ptr;
    return self->UpdatePosition(character);
}

static int content_length(FileForm* self) { return host_file_length(self->fileid); }
static Symbol* content_type(FileForm* self) { return get_filename_content_type(self->source); }

static void do_recycle(FileForm* self) {
    self->Close();
    self->ptr = self->len;
    pool_form(&Context::free_file_forms, self);
}

static void declare() {
    Class<"FileForm", FileForm, Form>()
        .field("next", &FileForm::next)
        .field("buffer", &FileForm::buffer)
        .field("len", &FileForm::len)
        .field("ptr", &FileForm::ptr)
        .field("fileid", &FileForm::fileid)
        .field("eof", &FileForm::eof)
        .init<init>()
        .override<close>("Close")
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh")
        .override<content_length>("ContentLength")
        .override<content_type>("ContentType")
        .override<do_recycle>("DoRecycle")
        .method<&FileForm::Refill, refill>("Refill");
}

}  // namespace file_form

FileForm* AllocFileForm(Text* name, int line, int column) {
    FileForm* form = take_form(&Context::free_file_forms);
    form->init(name, line, column);
    return form;
}

namespace http_form {

static void init(HttpForm* self, InputPort* in, Text* name) {
    self->Form::init(name ? make_text(name->view(), the_current_context()->default_area) : nullptr, 1, 0);
    self->in = in;
    self->received = 0;
}

static int close(HttpForm* self) { return self->in->Close(); }
static int read_character(HttpForm* self) {
    const int character = self->in->ReadCh();
    if (character != end_of_input) ++self->received;
    return self->UpdatePosition(character);
}
static int peek_character(HttpForm* self) { return self->in->PeekCh(); }
static int content_length(HttpForm* self) { return self->in->ContentLength(); }
static Symbol* content_type(HttpForm* self) { return self->in->ContentType(); }
static void do_recycle(HttpForm* self) { self->Close(); }

static void declare() {
    Class<"HttpForm", HttpForm, Form>()
        .field("in", &HttpForm::in)
        .field("received", &HttpForm::received)
        .init<init>()
        .override<close>("Close")
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh")
        .override<content_length>("ContentLength")
        .override<content_type>("ContentType")
        .override<do_recycle>("DoRecycle");
}

}  // namespace http_form

bool is_cut_short(Form* form) {
    auto* reply = try_cast<HttpForm>(form);
    if (!reply) return false;
    if (auto* opened = try_cast<Form>(reply->in)) return is_cut_short(opened);
    return reply->in->PeekCh() == end_of_input && reply->received < reply->in->ContentLength();
}

void declare_file_forms() {
    define<get_filename_content_type>("get-filename-content-type");
    define_constant("FileFormBufferSize", FileFormBufferSize);
    file_form::declare();
    define<AllocFileForm>("AllocFileForm");
    http_form::declare();

    kernel_hooks.get_filename_content_type = get_filename_content_type;
    kernel_hooks.open_file_form = [](Text* name) -> Form* { return AllocFileForm(name, 1, 0); };
    kernel_hooks.make_http_form = [](InputPort* body, Text* name) -> Form* {
        return make<HttpForm>(body, name);
    };
}

}  // namespace vorn
