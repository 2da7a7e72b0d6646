#include "host/contract.h"

namespace vorn {

struct HTextList : Object {
    Text* txt;
    HTextList* next;
};

static int get_effect(DataSource*) { return drop_effect_any; }

void declare_data_source() {
    define_constant("drop-effect-none", drop_effect_none);
    define_constant("drop-effect-copy", drop_effect_copy);
    define_constant("drop-effect-move", drop_effect_move);
    define_constant("drop-effect-link", drop_effect_link);
    define_constant("drop-effect-any", drop_effect_any);
    define_constant("drop-effect-scroll", drop_effect_scroll);
    define_constant("CF_TEXT", CF_TEXT);
    define_constant("CF_HDROP", CF_HDROP);
    Class<"DataSource", DataSource>()
        .abstract<&DataSource::get_data>("get-data")
        .abstract<&DataSource::get_data_type>("get-data-type")
        .abstract<&DataSource::first_type>("first-type")
        .abstract<&DataSource::next_type>("next-type")
        .method<&DataSource::get_effect, get_effect>("get-effect")
        .method<&DataSource::give_feedback, do_nothing>("give-feedback")
        .method<&DataSource::source_dropped_on_target, do_nothing>("source-dropped-on-target");
    Class<"HDataSourceFormats", HDataSourceFormats>()
        .field("format", &HDataSourceFormats::format)
        .field("next", &HDataSourceFormats::next);
    Class<"HTextList", HTextList>().field("txt", &HTextList::txt).field("next", &HTextList::next);
}

}  // namespace vorn
