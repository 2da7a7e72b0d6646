#include "elaborate/toplevel/paragraphs.h"

namespace vorn {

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
