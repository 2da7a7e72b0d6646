// The current context, and the areas that belong to it.
//
// A context's areas form a list that starts at its default area, so that retiring the context can free them
// all.
#pragma once

#include "runtime/area.h"
#include "runtime/context.h"
#include "runtime/thread.h"

namespace vorn {

// Contexts that can be used again, linked through `next`.
extern Context* retired_contexts;

// The only kind of area that is collected. It is on no list, and its limit is more than 0 bytes.
Area* alloc_context_heap(Any size);

Area* get_area();
void return_area(Area* area);

// The area that was current outside the calling thread's innermost area scope.
inline Area* previous_area() { return this_thread.previous_area; }

// Gives back a temporary area that a value leaves, returned or thrown, and answers what leaves in its place.
// An instance or array made in the area that holds nothing else of it is copied out, and so are the pairs of
// a list whose elements are from outside; anything else that lies in the area takes all of the area's memory
// along to the area outside. Only that value is looked at: an object of the area that is stored elsewhere
// goes with the area.
Any give_back_area(Area* temporary, Any leaving);

// Like in_area, but the body can ask for previous_area(), and a null area stands for a temporary one, which
// goes back however the body ends. A body that answers an `any` keeps its value when it is from the temporary
// area.
template <class Body>
auto in_area_scope(Area* area, const Body& body) {
    using Result = decltype(body());
    Area* const scope = area ? area : get_area();
    const auto run = [&] {
        return with_value(this_thread.previous_area, this_thread.current_area,
                          [&] { return in_area(scope, body); });
    };
    const auto pass_on = [&](Any thrown) -> Result {
        throw_value(area ? thrown : give_back_area(scope, thrown));
    };
    if constexpr (std::is_void_v<Result>) {
        try_catch(run, pass_on);
        if (!area) return_area(scope);
    } else if constexpr (std::is_same_v<Result, Any>) {
        const Any result = try_catch(run, pass_on);
        return area ? result : give_back_area(scope, result);
    } else {
        const auto result = try_catch(run, pass_on);
        if (!area) return_area(scope);
        return result;
    }
}

void switch_to_context(Context* context);

inline Area* the_default_area() { return the_current_context()->default_area; }
inline Types* the_interned_types() { return the_current_context()->interned_types; }
inline SymbolBuckets* the_interned_symbols() { return the_current_context()->interned_symbols; }
inline Array<Buffer*>* the_buffers() { return the_current_context()->buffers; }
inline Array<StringBuffer*>* the_string_buffers() { return the_current_context()->string_buffers; }
inline FRect* the_free_rectangles() { return the_current_context()->free_rectangles; }
inline FFont* the_loaded_fonts() { return the_current_context()->loaded_fonts; }
inline FColor* the_allocated_colors() { return the_current_context()->allocated_colors; }

// The language's `stdout` and `stderr`.
inline OutputPort* the_standard_output() { return the_current_context()->standard_output; }
inline OutputPort* the_error_output() { return the_current_context()->error_output; }

inline Directory* the_working_directory() { return the_current_context()->working_directory; }
inline Directory* the_root_directory() { return the_current_context()->root_directory; }
Directory* set_working_directory(Directory* directory);
Directory* set_root_directory(Directory* directory);

}  // namespace vorn
