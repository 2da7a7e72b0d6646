// What a drag carries: one selectee, several, or the text that another program offers. Each tells the types
// that it can give its data as, so a drop target decides by type and need not know where the data comes from.
#pragma once

#include "host/contract.h"

namespace vorn {

struct Selectee;
struct Set;
struct View;

struct DataSourceFormat : Object {
    Type* t;
    DataSourceFormat* next;

    INIT(Type* t);
};

struct DataSourceFormatLocal : DataSourceFormat {
    Proc<Any(Any)>* f;  // makes a `t` of the selectee

    INIT(Type* t, Proc<Any(Any)>* f);
};

struct DataSourceFormatHost : DataSourceFormat {
    int host_format;

    INIT(Type* t, int host_format);
};

struct DataSourceHost : DataSource {
    DataSourceFormatHost* data_formats;
    DataSourceFormatHost* data_format_pointer;
    View* v;  // the window that the drag is over

    INIT(View* view);
};

struct DataSourceLocal : DataSource {
    Selectee* selectee;
    DataSourceFormatLocal* data_type_pointer;

    INIT(Selectee* selectee);
    METHOD(get_selectee, Selectee*());
};

// Has no data of its own: a target goes through its members.
struct DataSourceSet : DataSource {
    Set* data_source_set;

    INIT();
    METHOD(add_data_source, Any(DataSource* source));
    METHOD(first_datasource, DataSource*());
    METHOD(next_datasource, DataSource*());
};

// Visits the members of a set, or else the source itself.
template <class Visit>
void for_each_member(DataSource* source, const Visit& visit) {
    if (auto* set = try_cast<DataSourceSet>(source)) {
        for (DataSource* member = set->first_datasource(); member; member = set->next_datasource())
            visit(member);
    } else if (source) {
        visit(source);
    }
}

}  // namespace vorn
