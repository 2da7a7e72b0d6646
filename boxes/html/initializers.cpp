#include "boxes/documents/document_types.h"
#include "boxes/html/page.h"
#include "boxes/toolkit.h"

namespace vorn {

void declare_animated_gif();
void declare_gif_codes();
void declare_gif_data();
void declare_gif_diagnostics();
void declare_gif_file();
void declare_html_attribute_values();
void declare_html_page();
void declare_html_reference_tags();
void declare_html_tables_and_lists();
void declare_html_tag_table();
void declare_html_text_tags();
void declare_html_tokenizer();

void declare_boxes_html() {
    set_source_file("/vorn/boxes/gif");
    declare_gif_data();
    declare_gif_codes();
    declare_gif_file();
    declare_gif_diagnostics();
    declare_animated_gif();

    set_source_file("/vorn/boxes/html");
    declare_html_tokenizer();
    declare_html_attribute_values();
    declare_html_page();
    declare_html_tag_table();
    declare_html_text_tags();
    declare_html_reference_tags();
    declare_html_tables_and_lists();
}

void start_boxes_html() {
    init_html_tags();
    register_document_type("text/html"_sym, parse_html);
}

}  // namespace vorn
