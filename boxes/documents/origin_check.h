// A Vorn document is a program, and runs with all the rights of the user. So whoever is about to elaborate a
// document asks here first:
//
//     const auto [form, origin] = vorn_open_with_origin(file);
//     if (may_run_code_from(origin)) ...
//
// Local files pass. For a server the user is asked, once for each host and port in a run. What running code
// loads by itself is that code's own affair.
#pragma once

#include "runtime/list.h"

namespace vorn {

struct File;

// May wait for the user in a modal loop. Without a window to ask in, the answer is no.
bool may_run_code_from(File* origin);

// To point a logical name at a server in the start-up file is to trust that server. The first answers the
// names as they stand, and the second trusts the servers of all that have been set since.
List* logical_name_links();
void trust_links_added_since(List* earlier_links);

}  // namespace vorn
