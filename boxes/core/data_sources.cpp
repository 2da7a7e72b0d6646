#include "boxes/core/data_sources.h"

#include "boxes/core/selectee.h"
#include "boxes/core/set.h"
#include "boxes/core/view.h"
#include "host/primitives.h"

namespace vorn {

static void init_format(DataSourceFormat* self, Type* type) { self->t = type; }

static void init_local_format(DataSourceFormatLocal* self, Type* type, Proc<Any(Any)>* convert) {
    self->f = convert;
    self->DataSourceFormat::init(type);
}

static void init_host_format(DataSourceFormatHost* self, Type* type, int host_format) {
    self->host_format = host_format;
    self->DataSourceFormat::init(type);
}

static Type* type_of_format(DataSourceFormat* format) { return format ? format->t : nullptr; }

template <class Format>
static Type* take_type(Format*& cursor) {
    return cursor ? std::exchange(cursor, cast<Format>(cursor->next))->t : nullptr;
}

// The first of the chain, if no type is asked for.
template <class Format>
static Format* find_format(Format* formats, Key<Type*> wanted) {
    for (DataSourceFormat* format : chain<DataSourceFormat>(formats))
        if (!wanted.supplied || format->t == wanted.value()) return cast<Format>(format);
    return nullptr;
}

namespace from_host {

static void init(DataSourceHost* self, View* view) {
    self->v = view;
    for (HDataSourceFormats* offered : chain(HGetDatasourceTypes(view->root))) {
        if (offered->format != CF_TEXT) continue;
        auto* format = make<DataSourceFormatHost>(type_of<Text*>(), offered->format);
        format->next = std::exchange(self->data_formats, format);
    }
}

static Any get_data(DataSourceHost* self, Key<Type*> type) {
    const DataSourceFormatHost* format = find_format(self->data_formats, type);
    if (!format) error("no available data source for type ", type.value());
    if (format->host_format != CF_TEXT) error("Unknown clipboard format");
    return HGetTextData(self->v->root);
}

static Type* get_data_type(DataSourceHost* self) { return type_of_format(self->data_formats); }
static Type* next_type(DataSourceHost* self) { return take_type(self->data_format_pointer); }

static Type* first_type(DataSourceHost* self) {
    self->data_format_pointer = self->data_formats;
    return next_type(self);
}

}  // namespace from_host

namespace from_selectee {

static void init(DataSourceLocal* self, Selectee* selectee) { self->selectee = selectee; }

// A subclass whose initializer leaves Selectee's out has not said yet what it offers.
static DataSourceFormatLocal* formats(DataSourceLocal* self) {
    if (!self->selectee->exported_data_formats) self->selectee->set_exports();
    return self->selectee->exported_data_formats;
}

static Any get_data(DataSourceLocal* self, Key<Type*> type) {
    DataSourceFormatLocal* offered = formats(self);
    if (!offered) error("Uninitialized data source format");
    const DataSourceFormatLocal* format = find_format(offered, type);
    return format ? (*format->f)(self->selectee) : Any();
}

static Type* get_data_type(DataSourceLocal* self) { return type_of_format(formats(self)); }
static Type* next_type(DataSourceLocal* self) { return take_type(self->data_type_pointer); }

static Type* first_type(DataSourceLocal* self) {
    self->data_type_pointer = formats(self);
    return next_type(self);
}

static int get_effect(DataSourceLocal*) { return drop_effect_copy; }
static Selectee* get_selectee(DataSourceLocal* self) { return self->selectee; }

}  // namespace from_selectee

namespace from_several {

static void init(DataSourceSet* self) { self->data_source_set = make<Set>(); }
static Any get_data(DataSourceSet*, Key<Type*>) { error("Cannot get data for multiple selection"); }
static Type* only_type(DataSourceSet*) { return type_of<DataSourceSet*>(); }

static Any add(DataSourceSet* self, DataSource* source) {
    self->data_source_set->add(source);
    return {};
}

static DataSource* first(DataSourceSet* self) { return self->data_source_set->first().as<DataSource*>(); }
static DataSource* next(DataSourceSet* self) { return self->data_source_set->next().as<DataSource*>(); }

}  // namespace from_several

void declare_data_sources() {
    Class<"DataSourceFormat", DataSourceFormat>()
        .field("t", &DataSourceFormat::t)
        .field("next", &DataSourceFormat::next)
        .init<init_format>();
    Class<"DataSourceFormatLocal", DataSourceFormatLocal, DataSourceFormat>()
        .field("f", &DataSourceFormatLocal::f)
        .init<init_local_format>();
    Class<"DataSourceFormatHost", DataSourceFormatHost, DataSourceFormat>()
        .field("host-format", &DataSourceFormatHost::host_format)
        .init<init_host_format>();
    Class<"DataSourceHost", DataSourceHost, DataSource>()
        .field("data-formats", &DataSourceHost::data_formats)
        .field("data-format-pointer", &DataSourceHost::data_format_pointer)
        .field("v", &DataSourceHost::v)
        .init<from_host::init>()
        .override<from_host::get_data>("get-data")
        .override<from_host::get_data_type>("get-data-type")
        .override<from_host::first_type>("first-type")
        .override<from_host::next_type>("next-type");
    Class<"DataSourceLocal", DataSourceLocal, DataSource>()
        .field("selectee", &DataSourceLocal::selectee)
        .field("data-type-pointer", &DataSourceLocal::data_type_pointer)
        .init<from_selectee::init>()
        .override<from_selectee::get_data>("get-data")
        .override<from_selectee::get_data_type>("get-data-type")
        .override<from_selectee::first_type>("first-type")
        .override<from_selectee::next_type>("next-type")
        .override<from_selectee::get_effect>("get-effect")
        .method<&DataSourceLocal::get_selectee, from_selectee::get_selectee>("get-selectee");
    Class<"DataSourceSet", DataSourceSet, DataSource>()
        .field("data-source-set", &DataSourceSet::data_source_set)
        .init<from_several::init>()
        .override<from_several::get_data>("get-data")
        .override<from_several::only_type>("get-data-type")
        .override<from_several::only_type>("first-type")
        .override<do_nothing>("next-type")
        .method<&DataSourceSet::add_data_source, from_several::add>("add-data-source")
        .method<&DataSourceSet::first_datasource, from_several::first>("first-datasource")
        .method<&DataSourceSet::next_datasource, from_several::next>("next-datasource");
}

}  // namespace vorn
