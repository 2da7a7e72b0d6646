#include "kernel/local_file.h"

#include "kernel/any_ops.h"
#include "kernel/contexts.h"
#include "kernel/file_port.h"
#include "kernel/hooks.h"
#include "kernel/printer.h"
#include "kernel/text.h"
#include "runtime/files.h"
#include "runtime/runtime.h"

namespace vorn {

template <class Self>
static void init_path(Self* self, Text* path) {
    for (char& character : *path)
        if (character == '\\') character = '/';
    self->file = path;
}

static Xvalue* resolve_in_filesystem(LocalFilesystem*, Text* path) { return make<LocalFile>(path); }

static Xvalue* resolve_in_directory(LocalFileDirectory* self, Text* name) {
    return make<LocalFile>(HAbsFilename(name) ? name : text_append(self->file, name));
}

static int equal(LocalFile* self, File* other) {
    const LocalFile* local = try_cast<LocalFile>(other);
    return local && text_equal(self->file, local->file);
}

static int hash(LocalFile* self) { return text_hash(self->file); }

static File* copy(LocalFile* self, Area* area) {
    auto* duplicate = copy_any(self, area).as<LocalFile*>();
    duplicate->file = make_text(self->file->view(), area);
    return duplicate;
}

static InputPort* open_for_reading(LocalFile* self) {
    auto* port = make<FileInputPort>(self->file);
    port->content_type = kernel_hooks.get_filename_content_type(self->file);
    return port;
}

static Form* open_as_source(LocalFile* self) { return kernel_hooks.open_file_form(self->file); }
static OutputPort* open_for_writing(LocalFile* self) { return make<FileOutputPort>(self->file); }
static int modified_time(LocalFile* self) { return file_modified_time(self->file); }

static Directory* make_anchor(LocalFile* self) {
    Area* area = the_default_area();
    return make_in<LocalFileDirectory>(area,
                                       make_text(self->file->view(0, text_rpos(self->file, '/') + 1), area));
}

static void print_name(LocalFile* self, OutputPort* port) {
    inspector_output(port, "/local/"_text, self->file);
}

File* file_argstring_to_file(Text* argument) {
    if (HAbsFilename(argument)) return make<LocalFile>(argument);
    return make<LocalFile>(concatenate({current_directory()->view(), "/", argument->view()}));
}

void declare_local_file() {
    Class<"LocalFilesystem", LocalFilesystem, Directory>().override<resolve_in_filesystem>("resolve");

    Class<"LocalFileDirectory", LocalFileDirectory, Directory>()
        .field("file", &LocalFileDirectory::file)
        .init<init_path<LocalFileDirectory>>()
        .override<resolve_in_directory>("resolve");

    Class<"LocalFile", LocalFile, File>()
        .field("file", &LocalFile::file)
        .init<init_path<LocalFile>>()
        .override<equal>("equal?")
        .override<hash>("hash")
        .override<copy>("copy")
        .override<open_for_reading>("read-open")
        .override<open_as_source>("vorn-open")
        .override<open_for_writing>("write-open")
        .override<modified_time>("modified-time")
        .override<make_anchor>("make-anchor")
        .method<&LocalFile::print, print_name>("print");

    define<file_argstring_to_file>("file-argstring->file");
}

}  // namespace vorn
