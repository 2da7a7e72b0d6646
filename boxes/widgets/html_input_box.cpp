// The input box of a web form. Committing it prints the address with the query; nothing is sent.
#include "boxes/documents/layout_forms.h"
#include "boxes/widgets/button.h"
#include "boxes/widgets/input_box.h"
#include "kernel/format.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"

namespace vorn {

struct HtmlInputBox : InputBox {
    Text* url;

    INIT(Text* url);
    METHOD(html_translate, Text*(Text* text));
};

static void init(HtmlInputBox* self, Text* url) {
    self->InputBox::init();
    if (!url) error("Server URL not specified");
    self->url = url;
}

static Text* html_translate(HtmlInputBox*, Text* text) {
    constexpr int letters_and_digits = 36;
    return build_text([&](StringBuffer* encoded) {
        for (const char character : *text) {
            if (digit(character, letters_and_digits) >= 0)
                encoded->append(character);
            else if (character == ' ')
                encoded->append('+');
            else
                format(encoded->output, "%~x~x", character >> 4, character & 0xf);
        }
    });
}

static void commit_entries(HtmlInputBox* self) {
    const auto encoded = [&](Any value) { return self->html_translate(format_text("~a", value)); };
    output(build_text([&](StringBuffer* query) {
        query->append(self->url->view());
        char separator = '?';
        for (InputWidget* entry : chain(self->entries)) {
            Text* value = encoded(entry->commit());
            format(query->output, "~a~a=~a", separator, encoded(entry->get_name()), value);
            separator = '&';
        }
    }));
}

static Any html_input_form(Text* url, Graphic* content) {
    auto* box = make<HtmlInputBox>(url);
    box->append_object(content);
    return make<Vbox>(box, center(commit_button(obj_to_graphic("OK"_text), box),
                                  reset_button(obj_to_graphic("Reset"_text), box)));
}

void declare_html_input_box() {
    Class<"HtmlInputBox", HtmlInputBox, InputBox>()
        .field("url", &HtmlInputBox::url)
        .init<init>()
        .override<commit_entries>("commit-entries")
        .method<&HtmlInputBox::html_translate, html_translate>("html-translate");
    define<html_input_form>("html-input-form");
}

}  // namespace vorn
