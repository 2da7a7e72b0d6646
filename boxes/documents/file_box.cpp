#include "boxes/documents/file_box.h"

#include "boxes/core/scroll_box.h"
#include "boxes/core/source_buffer.h"
#include "boxes/documents/document_types.h"
#include "boxes/text/raster_box.h"
#include "kernel/format.h"
#include "kernel/name_space.h"
#include "kernel/printer.h"

namespace vorn {

static void init(FileBox* self, Any name, Rest rest) {
    self->Frame::init(rest);
    if (name.is_void()) return;

    self->fname = xresolve_filename(name);
    output(self->fname);
    Graphic* contents = make<RasterBox>(file_graphic(self->fname));
    if (Symbol* scroll_type = self->local_property<Symbol*>("scroll-type"_sym))
        contents = make<ScrollBox>(contents, "type"_key = scroll_type);
    self->append_object(contents);
}

static Any vorn_source(FileBox* self) {
    auto* source = make<SourceBuffer>("FileBox"_sym);
    source->maybe_put_properties(self, "width"_sym, "height"_sym, "border-width"_sym, "border-style"_sym,
                                 "scroll-type"_sym);
    source->put(self->fname ? Any(format_text("~p", self->fname)) : Any("void"_sym));
    return source;
}

void declare_file_box() {
    Class<"FileBox", FileBox, Frame>()
        .field("fname", &FileBox::fname)
        .init<init>()
        .override<vorn_source>("vorn-source");
}

}  // namespace vorn
