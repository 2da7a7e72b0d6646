#include "elaborate/scopes/debug_records.h"

#include "elaborate/scopes/variable.h"
#include "runtime/heap.h"
#include "runtime/native_frames.h"
#include "runtime/runtime.h"

namespace vorn {

static bool is_in_heap(Word reference) {
    return reference % word_bytes == 0 && page_entry(reference - word_bytes).holds_objects();
}

// The class that the word would have as a reference, or null if its header is no method table.
static Type* apparent_class(Word reference) {
    if (!is_in_heap(reference)) return nullptr;
    const Word table = header_of(from_word<Object*>(reference));
    if (!is_in_heap(table) || header_of(from_word<Object*>(table)) != array_header(wordv_type))
        return nullptr;
    return from_word<MethodTable*>(table)->type;
}

static bool refers_to(Word reference, Type* type) { return any_is_a(type, apparent_class(reference)); }

static bool can_be_value_of(Type* type, Word value) {
    if (is_numeric(type)) return true;
    if (is_class(type)) return refers_to(value, type);
    if (type_as<ProcType>(type)) return refers_to(value, type_of<Closure*>());
    if (type_as<StaticArrayType>(type)) return is_in_heap(value & -word_bytes);
    return is_in_heap(value) && is_array_header(header_of(from_word<Object*>(value)));
}

Any native_variable_value(LocalVarInfo* variable, Word frame) {
    const bool is_argument = variable->kind == LocalVarInfo::argument;
    const auto read = [&](Type* type) {
        return (is_argument ? get_argument : get_local)(variable->number, type, frame);
    };

    const Word word = read(type_of<Word>()).value;
    Any value{variable->type, word};
    if (variable->boxed) {
        if (!refers_to(word, type_of<ValueCell*>())) return {};
        // Generated code keeps a typed value in the first word of its cell.
        value = from_word<ValueCell*>(word)->value;
        if (!is_any(variable->type)) value = {variable->type, to_word(value.type)};
    } else if (is_any(variable->type)) {
        value = read(variable->type);
    } else if (is_argument && type_as<ArrayType>(variable->type)) {
        return read(variable->type);  // a rest vector lies on the stack
    }

    const bool is_value =
        refers_to(to_word(value.type), type_of<Type*>()) && can_be_value_of(value.type, value.value);
    return is_value ? cast_to_any(value.value, value.type) : Any();
}

// A map's list runs on into the records of the library.
static void add_proc_info(PcMap* self, ProcDebugInfo* info) {
    info->next = self->info ? self->info : proc_debug_infos;
    self->info = info;
}

void declare_debug_records() {
    Class<"LocalVarInfo", LocalVarInfo>()
        .field("name", &LocalVarInfo::name)
        .field("number", &LocalVarInfo::number)
        .field("kind", &LocalVarInfo::kind)
        .field("type", &LocalVarInfo::type)
        .field("next", &LocalVarInfo::next)
        .field("boxed?", &LocalVarInfo::boxed);
    Class<"PcMap", PcMap>()
        .field("info", &PcMap::info)
        .method<&PcMap::add_proc_info, add_proc_info>("add-proc-info");
}

}  // namespace vorn
