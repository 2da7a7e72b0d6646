#include "elaborate/toplevel/paragraphs.h"

#include "elaborate/reader/form.h"
#include "kernel/text.h"

namespace vorn {

Any read_after_value(Form* form) {
    bool is_parted = false;
    for (; form->PeekCh() == ' ' || form->PeekCh() == '\t'; form->ReadCh()) is_parted = true;
    if (is_parted && form->PeekCh() == '{') return " "_text;

    const Any datum = form->Read("skip-newlines"_key = false);
    Text* text = datum.try_as<Text*>();
    return text && is_parted ? concatenate({" ", text->view()}) : datum;
}

Values<int, int> find_newline_pair(Text* text, int start) {
    for (int position = start; position < text->length;) {
        int end = position + 1;
        if (text->at(position) == '\n') {
            bool saw_another = false;
            for (; end < text->length && text->at(end) <= ' '; ++end) saw_another |= text->at(end) == '\n';
            if (saw_another) return {position, end - position};
        }
        position = end;
    }
    return {-1, 0};
}

}  // namespace vorn
