#include "boxes/documents/text_forms.h"

#include "boxes/core/image.h"
#include "boxes/documents/document.h"
#include "boxes/documents/hyper_link.h"
#include "boxes/text/raster_box.h"
#include "elaborate/toplevel/global_environment.h"
#include "kernel/hash_table.h"

namespace vorn {

Any paragraph_expander_body(Rest rest) { return make<RasterBox>()->process_rest_args(rest.vector); }

// The style comes last, so it wins over the same property among the arguments.
Any nobreak_expander_body(Rest rest) { return paragraph_expander(rest, "nobreak"_key = true); }
Any bold_expander_body(Rest rest) { return paragraph_expander(rest, "font-bold?"_key = true); }
Any italic_expander_body(Rest rest) { return paragraph_expander(rest, "font-italic?"_key = true); }
Any big_expander_body(Rest rest) { return paragraph_expander(rest, "font-scale"_key = 1.5f); }
Any tiny_expander_body(Rest rest) { return paragraph_expander(rest, "font-scale"_key = 0.6f); }
Any small_expander_body(Rest rest) { return paragraph_expander(rest, "font-scale"_key = 0.8f); }

Any title_expander_body(Rest rest) {
    return paragraph_expander(rest, "font-scale"_key = 1.6f, "font-bold?"_key = true);
}

Any param_expander_body(Any name, Rest) { return bold_expander(name); }

Any anchor_expander_body(Key<Text*, "url"> url, Key<Text*, "file"> file, Rest rest) {
    return make<HyperLink>(url.value_or(file.value()))->process_rest_args(rest.vector);
}

Any image_body(Any file_or_name) {
    Document* document = get_the_document();
    if (!document) return make<Image>(file_or_name);
    if (auto* earlier = document->image_table->get(file_or_name).try_as<Image*>())
        return earlier->clone_graphic();

    auto* picture = make<Image>(file_or_name);
    document->image_table->put(file_or_name, picture);
    return picture;
}

void declare_text_forms() {
    define(image, "image");
    declare_form_expander(anchor_expander, "anchor");
    declare_form_expander(paragraph_expander, "paragraph");
    declare_form_expander(nobreak_expander, "nobreak");
    declare_form_expander(bold_expander, "bold");
    declare_form_expander(italic_expander, "italic");
    declare_form_expander(big_expander, "big");
    declare_form_expander(tiny_expander, "tiny");
    declare_form_expander(small_expander, "small");
    declare_form_expander(title_expander, "title");
    declare_form_expander(param_expander, "param");
}

}  // namespace vorn
