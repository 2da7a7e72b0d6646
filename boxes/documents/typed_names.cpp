#include "boxes/documents/typed_names.h"

#include "host/primitives.h"
#include "kernel/contexts.h"
#include "kernel/name_space.h"
#include "kernel/symbols.h"
#include "kernel/text.h"
#include "kernel/url.h"

namespace vorn {

// The name space answers null for a name that it lacks, and faults below one.
File* file_typed_as(Text* name, const char* failure) {
    check_address_length(name);
    const std::string_view path = name->view();
    Text* host_path = home_path(name);
    if (!host_path && path.starts_with('/') &&
        !the_root_directory()->get(to_symbol(path.substr(1, path.find('/', 1) - 1))))
        host_path = name;
    File* file = try_cast<File>(xresolve(host_path ? concatenate({"/local/", host_path->view()}) : name));
    if (!file) fail(failure, name);
    return file;
}

}  // namespace vorn
