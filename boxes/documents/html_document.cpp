#include "boxes/documents/html_document.h"

#include "kernel/name_space.h"
#include "kernel/text.h"

namespace vorn {

static void init(HtmlDocument* self) { self->TocDocument::init(); }

static File* complete_anchor(HtmlDocument*, Directory* base, Text* name) {
    constexpr std::string_view scheme = "http:/";
    if (!name->view().starts_with(scheme)) return cast<File>(base->resolve(name));
    return xresolve_filename(concatenate({"/http", name->view().substr(scheme.size())}));
}

static Text* no_number(HtmlDocument*) { return ""_text; }

void declare_html_document() {
    Class<"HtmlDocument", HtmlDocument, TocDocument>()
        .init<init>()
        .override<complete_anchor>("complete-anchor")
        .override<no_number>("section-number")
        .override<no_number>("subsection-number")
        .override<no_number>("subsubsection-number");
}

}  // namespace vorn
