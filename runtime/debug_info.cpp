#include "runtime/debug_info.h"

#include <unwind.h>

#include "runtime/runtime.h"

namespace vorn {

ProcDebugInfo* proc_debug_infos = nullptr;
static Text* source_file = nullptr;

void set_source_file(std::string_view path) { source_file = make_text(path, permanent_area); }

void add_proc_debug_record(Symbol* class_name, Symbol* name, Word code) {
    auto* info = allocate<ProcDebugInfo>(permanent_area);
    info->fname = source_file;
    info->class_name = class_name;
    info->method_name = name;
    info->address = static_cast<int>(code);
    info->next = proc_debug_infos;
    proc_debug_infos = info;
}

static ProcDebugInfo* record_for_entry(Word code) {
    for (ProcDebugInfo* info : chain(proc_debug_infos))
        if (to_word(info->address) == code) return info;
    return nullptr;
}

// The executable's unwind tables know where each C++ function starts and ends. They take what they are given
// for a return address and look just before it, which misses a function's first byte.
ProcDebugInfo* library_debug_info(Word pc) {
    if (ProcDebugInfo* info = record_for_entry(pc)) return info;
    const Word start = to_word(_Unwind_FindEnclosingFunction(from_word<void*>(pc)));
    return start ? record_for_entry(start) : nullptr;
}

static void add_proc_debug_info(Symbol* name, Word closure) {
    add_proc_debug_record(nullptr, name, from_word<Closure*>(closure)->code);
}

static int unknown_position(ProcDebugInfo*, int) { return -1; }

void declare_debug_info() {
    Class<"ProcDebugInfo", ProcDebugInfo>()
        .field("fname", &ProcDebugInfo::fname)
        .field("class-name", &ProcDebugInfo::class_name)
        .field("method-name", &ProcDebugInfo::method_name)
        .field("address", &ProcDebugInfo::address)
        .field("next", &ProcDebugInfo::next)
        .method<&ProcDebugInfo::relative_pc_to_line, unknown_position>("relative-pc->line")
        .method<&ProcDebugInfo::line_to_relative_pc, unknown_position>("line->relative-pc");
    define<add_proc_debug_info>("add-proc-debug-info");
}

}  // namespace vorn
