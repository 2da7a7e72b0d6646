// The free lists on which a context keeps recycled forms, chained through `next`.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// Threads share their context. Each stretch that holds the lock makes sure of its stack first, so that an
// overflow cannot leave it held.
inline Lock form_pool_lock;

// The form has yet to be initialized. A new one lies in the default area, as it may end up on the list.
template <class T>
T* take_form(T* Context::*free_list) {
    Context* context = the_current_context();
    probe_stack();
    form_pool_lock.acquire();
    T* form = context->*free_list;
    if (form) context->*free_list = form->next;
    form_pool_lock.release();
    return form ? form : allocate<T>(context->default_area);
}

template <class T>
void pool_form(T* Context::*free_list, T* form) {
    Context* context = the_current_context();
    probe_stack();
    form_pool_lock.acquire();
    form->next = context->*free_list;
    context->*free_list = form;
    form_pool_lock.release();
}

inline void empty_form_pools(Context* context) {
    context->free_file_forms = nullptr;
    context->free_string_buffer_forms = nullptr;
    context->free_slave_string_buffer_forms = nullptr;
    context->free_any_buffer_forms = nullptr;
    context->free_list_forms = nullptr;
}

}  // namespace vorn
