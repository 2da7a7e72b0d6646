// Looking names up in the library's documentation, which is read on first use from one index file for each
// package: /vorn/kernel/Doc and its like.
//
// An index starts with a count and that many names of source files; the rest is records. A query is a symbol,
// or a dotted name as the reader gives it. A lookup that finds nothing answers null.
#pragma once

#include "boxes/tools/doc_records.h"

namespace vorn {

// What get_doc_graphic or get_doc_string was last asked for.
inline Global<Any> last_query;

// Both answer the record, and take a text for the symbol of that name.
PROCEDURE(get_doc_graphic, Doc*(Any query));
PROCEDURE(internal_get_doc, Doc*(Any query));  // leaves last_query alone

// The text is read, so it can be "Graphic.draw".
PROCEDURE(get_doc_string, Doc*(Text* name));

}  // namespace vorn
