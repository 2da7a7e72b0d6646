#include "elaborate/x86/debug_info.h"

#include "elaborate/nodes/closure_node.h"
#include "elaborate/scopes/env.h"
#include "kernel/contexts.h"
#include "kernel/hash_table.h"
#include "kernel/loaded_file.h"
#include "runtime/runtime.h"

namespace vorn {

static void set_pc_offset(LineNumber* self, int offset) { self->pc_offset = offset; }

static void init(DynloadProcDebugInfo* self, ClosureNode* node) {
    self->fname = node->source;
    self->class_name = node->class_name;
    self->method_name = node->shown_name();
    // The scopes around a nested procedure do not outlive the load, and have no frames at run time.
    self->env = make_in<DebuggerStackEnv>(the_default_area(), node->penv->get_package_env());
}

static LineNumber* add_line_entry(DynloadProcDebugInfo* self, int line) {
    auto* entry = allocate<LineNumber>(the_default_area());
    entry->line = line;
    entry->next = self->line_number_info;
    return self->line_number_info = entry;
}

static void add_local_var_info(DynloadProcDebugInfo* self, Symbol* name, int number, int kind, Type* type) {
    auto* variable = allocate<LocalVarInfo>(the_default_area());
    variable->name = name;
    variable->number = number;
    variable->kind = kind;
    variable->type = type;
    self->env->add_var(variable);
}

// A pc before the first mark is the procedure's entry, which saves the frame and makes room for its variables
// before any line runs: an overflow faults there, and it belongs to the first line.
static int relative_pc_to_line(DynloadProcDebugInfo* self, int pc) {
    LineNumber* best = nullptr;
    LineNumber* first = nullptr;
    for (LineNumber* entry : chain(self->line_number_info)) {
        if (entry->pc_offset <= pc && (!best || entry->pc_offset > best->pc_offset)) best = entry;
        if (!first || entry->pc_offset < first->pc_offset) first = entry;
    }
    if (!best) best = first;
    return best ? best->line : -1;
}

static int line_to_relative_pc(DynloadProcDebugInfo* self, int line) {
    for (LineNumber* entry : chain(self->line_number_info))
        if (entry->line == line) return entry->pc_offset;
    return -1;
}

ProcDebugInfo* get_pc_info(ProcDebugInfo* best, ProcDebugInfo* list, int pc) {
    for (ProcDebugInfo* info : chain(list)) {
        const Word start = info->address;
        if (start <= Word(pc) && (!best || start > Word(best->address))) best = info;
    }
    return best;
}

static ProcDebugInfo* nearest_in_packages(int pc) {
    ProcDebugInfo* best = nullptr;
    const auto search = [&](Package* package) {
        if (package) best = get_pc_info(best, package->pc_map->info, pc);
    };
    search(vorn_env);
    search(the_current_context()->package);
    if (HashTable* files = the_current_context()->loaded_files)
        files->for_each([&](Any, Any file) { search(file.as<LoadedFile*>()->package); });
    return best;
}

ProcDebugInfo* pc_to_debug_info(int pc) {
    auto* compiled = try_cast<DynloadProcDebugInfo>(nearest_in_packages(pc));
    if (compiled && Word(pc - compiled->address) < Word(compiled->code_size)) return compiled;
    return library_debug_info(pc);
}

void declare_native_debug_info() {
    using Info = DynloadProcDebugInfo;
    Class<"LineNumber", LineNumber>()
        .field("line", &LineNumber::line)
        .field("pc-offset", &LineNumber::pc_offset)
        .field("next", &LineNumber::next)
        .method<&LineNumber::set_pc_offset, set_pc_offset>("set-pc-offset");
    Class<"DynloadProcDebugInfo", Info, ProcDebugInfo>()
        .field("line-number-info", &Info::line_number_info)
        .field("env", &Info::env)
        .field("code-size", &Info::code_size)
        .init<init>()
        .override<relative_pc_to_line>("relative-pc->line")
        .override<line_to_relative_pc>("line->relative-pc")
        .method<&Info::add_line_entry, add_line_entry>("add-line-entry")
        .method<&Info::add_local_var_info, add_local_var_info>("add-local-var-info");
    define<get_pc_info>("get-pc-info");
    define<pc_to_debug_info>("pc->debug-info");
}

}  // namespace vorn
