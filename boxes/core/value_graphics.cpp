// Any value can stand where a graphic is wanted. This is what is shown for it.
#include "boxes/core/graphic.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/verbatim.h"
#include "boxes/widgets/dynamic_box.h"
#include "elaborate/reader/data_forms.h"
#include "elaborate/syntax/compile.h"
#include "kernel/access.h"
#include "kernel/dynamic.h"

namespace vorn {

Graphic* obj_to_graphic_body(Any value) {
    if (auto* graphic = value.try_as<Graphic*>()) return graphic;
    if (value == Any(para_sep_token)) return make<ParaSep>();
    if (auto* dynamic = value.try_as<Dynamic*>()) return make<DynamicBox>(dynamic);
    if (auto* source = value.try_as<Source*>()) return source_to_graphic(source).as<Graphic*>();
    return make<CastVerbatim>(value);
}

Any source_to_graphic_body(Source* source) {
    auto* paragraph = make<RasterBox>();
    Form* form = source->as_form();
    for (Any value = pop(form); !value.is_void(); value = pop(form))
        paragraph->append_object(obj_to_graphic(value));
    return paragraph;
}

void declare_value_graphics() {
    define(obj_to_graphic, "obj->graphic");
    define(source_to_graphic, "source->graphic");
}

}  // namespace vorn
