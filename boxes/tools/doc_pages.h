// The pages of documentation records. They are built afresh each time that they are shown.
#pragma once

#include "boxes/tools/doc_records.h"

namespace vorn {

// `public` lists only the members that have prose, `all` every one. The last query is shown again.
PROCEDURE(set_doc_selection, void(Symbol* selection));

// The names of a class and of all its bases, each of which unfolds its page when it is clicked.
PROCEDURE(list_base_classes, Graphic*(ClassDoc* record, int show_text));

// The records' `doc-frame` methods.
Graphic* primitive_page(Doc* self, Key<int> show_text);
Graphic* macro_page(MacroDoc* self, Key<int> show_text);
Graphic* form_page(FormDoc* self, Key<int> show_text);
Graphic* method_page(MethodDoc* self, Key<int> show_text);
Graphic* variable_page(VariableDoc* self, Key<int> show_text);
Graphic* field_page(IvarDoc* self, Key<int> show_text);
Graphic* class_page(ClassDoc* self, Key<int> show_text);

// Their `sub-frame` methods.
Graphic* method_entry(MethodDoc* self, Key<int> show_text);
Graphic* field_entry(IvarDoc* self, Key<int> show_text);

}  // namespace vorn
