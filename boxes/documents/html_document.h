// The document of an HTML page: its headings have no numbers, and its links may be URLs.
#pragma once

#include "boxes/documents/toc_document.h"

namespace vorn {

struct HtmlDocument : TocDocument {
    INIT();
};

}  // namespace vorn
