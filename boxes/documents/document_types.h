// From an opened page to the contents of a document, by the page's content type.
//
// Vorn source is run form by form, and the text between the forms becomes paragraphs. A GIF file is one
// picture, a registered type has a reader of its own, and anything else is shown as it is.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Browser;
struct FColor;
struct File;
struct Form;
struct InputPort;

// It adds what it reads to the browser's `cdoc`.
using DocumentReader = Proc<void(InputPort*, Browser*)>;

PROCEDURE(register_document_type, Any(Symbol* content_type, DocumentReader* reader));

// The file is where the form's text really comes from, after any redirection.
PROCEDURE(document_graphic, void(File* origin, Form* form, Browser* browser));

// The pieces of a Vorn file, outside any browser.
PROCEDURE(file_graphic, Vector*(File* file));
// The same, with turns for the browser's windows while it waits, and no longer than a page may be.
Vector* file_graphic_with_turns(File* file, Browser* browser);

// For a reader to call now and then, so that the windows stay alive. Answers false if the user has gone on to
// another page meanwhile; the reader must then stop.
bool yield_during_load(Browser* browser);

// From components of eight bits.
PROCEDURE(gif_color, FColor*(int red, int green, int blue));

}  // namespace vorn
