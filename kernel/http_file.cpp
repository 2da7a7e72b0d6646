#include "kernel/http_file.h"

#include "kernel/any_ops.h"
#include "kernel/contexts.h"
#include "kernel/format.h"
#include "kernel/hooks.h"
#include "kernel/http_client.h"
#include "kernel/printer.h"
#include "kernel/text.h"
#include "kernel/url.h"
#include "runtime/files.h"
#include "runtime/runtime.h"

namespace vorn {

template <class Self>
static void init_location(Self* self, Text* host, Text* path, Key<int> port) {
    self->host = host;
    self->port = port.value_or(default_http_port);
    self->file = path;
}

static Xvalue* resolve_in_filesystem(HttpFilesystem*, Text* name) {
    return parse_http_name(name, 0, name->length);
}

static Xvalue* resolve_in_directory(HttpDirectory* self, Text* name) {
    Text* path = HAbsFilename(name) ? name : url_file_cat(self->file, name, false);
    return make<HttpFile>(self->host, path, "port"_key = self->port);
}

static int equal(HttpFile* self, File* other) {
    const HttpFile* remote = try_cast<HttpFile>(other);
    return remote && text_equal(self->file, remote->file) && self->port == remote->port &&
           text_equal(self->host, remote->host);
}

static int hash(HttpFile* self) { return text_hash(self->file); }

static File* copy(HttpFile* self, Area* area) {
    auto* duplicate = copy_any(self, area).as<HttpFile*>();
    duplicate->host = make_text(self->host->view(), area);
    duplicate->file = make_text(self->file->view(), area);
    return duplicate;
}

static Opened<Form> fetch_as_source(HttpFile* file) {
    Text* name = format_text("~a", file);
    const auto [body, origin] = http_get(file);
    return {kernel_hooks.make_http_form(body, name), origin};
}

Opened<InputPort> read_open_with_origin(File* file) {
    if (auto* remote = try_cast<HttpFile>(file)) return http_get(remote);
    return {file->read_open(), file};
}

Opened<Form> vorn_open_with_origin(File* file) {
    if (auto* remote = try_cast<HttpFile>(file)) return fetch_as_source(remote);
    return {file->vorn_open(), file};
}

static InputPort* open_for_reading(HttpFile* self) { return http_get(self).stream; }
static Form* open_as_source(HttpFile* self) { return fetch_as_source(self).stream; }
static OutputPort* open_for_writing(HttpFile* self) { fail("Cannot open url for writing ", self); }

static Directory* make_anchor(HttpFile* self) {
    Area* area = the_default_area();
    return make_in<HttpDirectory>(area, make_text(self->host->view(), area),
                                  make_text(anchor_file_name(self->file)->view(), area),
                                  "port"_key = self->port);
}

static void print_name(HttpFile* self, OutputPort* port) {
    inspector_output(port, "/http/"_text, self->host);
    if (self->port != default_http_port) inspector_output(port, ':', self->port);
    port->WriteText(self->file);
}

void declare_http_file() {
    Class<"HttpFilesystem", HttpFilesystem, Directory>().override<resolve_in_filesystem>("resolve");

    Class<"HttpDirectory", HttpDirectory, Directory>()
        .field("host", &HttpDirectory::host)
        .field("port", &HttpDirectory::port)
        .field("file", &HttpDirectory::file)
        .init<init_location<HttpDirectory>>()
        .override<resolve_in_directory>("resolve");

    Class<"HttpFile", HttpFile, File>()
        .field("host", &HttpFile::host)
        .field("port", &HttpFile::port)
        .field("file", &HttpFile::file)
        .init<init_location<HttpFile>>()
        .override<equal>("equal?")
        .override<hash>("hash")
        .override<copy>("copy")
        .override<open_for_reading>("read-open")
        .override<open_as_source>("vorn-open")
        .override<open_for_writing>("write-open")
        .override<make_anchor>("make-anchor")
        .method<&HttpFile::print, print_name>("print");
}

}  // namespace vorn
