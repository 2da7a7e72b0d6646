#include "runtime/class_layout.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace vorn {

int get_type_alignment(Type* type) { return std::min(type->immediate_size, word_bits); }

int set_aligned_offset(Binding* field, int offset) {
    // A static array of three bytes asks for 24, which would leave it straddling bytes or words at random.
    const auto alignment = static_cast<int>(std::bit_ceil<Word>(get_type_alignment(field->type)));
    field->offset = (offset + alignment - 1) & -alignment;
    return field->offset + field->type->immediate_size;
}

static bool introduces_slot(Binding* member, Type* type) { return member->method && member->binder == type; }

int get_next_method_index(Type* type) {
    int last = MethodTable::init_slot;
    for (Binding* member : chain(type->bindings))
        if (introduces_slot(member, type)) last = std::max(last, member->offset);
    if (last == MethodTable::init_slot && length_of(type->base_classes) > 0)
        return get_next_method_index(type->base_classes->at(0));
    return last + MethodTable::words_per_slot;
}

int get_method_table_elements(Type* type) { return get_next_method_index(type) - 1; }

MethodTable* make_method_table(Area* area, Type* type, int byte_offset, int elements) {
    auto* table = from_word<MethodTable*>(make_array(area, wordv_type, elements));
    table->type = type;
    table->offset = byte_offset;
    return table;
}

// Not through `init`: the first classes are laid out before there is one.
static BaseClassEntry* make_entry(Type* base_class, int offset) {
    auto* entry = allocate<BaseClassEntry>(this_thread.system_area);
    entry->base_class = base_class;
    entry->offset = offset;
    return entry;
}

int find_base_class_entry(BaseClassEntry* entries, Type* type) {
    for (BaseClassEntry* entry : chain(entries))
        if (entry->base_class == type) return true;
    return false;
}

BaseClassEntry* new_base_offsets(BaseClassEntry* head, BaseClassEntry* tail, Type* base, int offset) {
    for (BaseClassEntry* entry : chain(base->all_base_classes)) {
        if (entry->base_class == type_of<Object*>() && find_base_class_entry(head, entry->base_class))
            continue;
        tail = tail->next = make_entry(entry->base_class, offset + entry->offset);
    }
    return tail;
}

void compute_base_class_offsets(Type* type, int size) {
    BaseClassEntry* head = make_entry(type, 0);
    BaseClassEntry* tail = head;
    for (int i = 0; i < length_of(type->base_classes); ++i) {
        Type* base = type->base_classes->at(i);
        const bool is_primary = i == 0;
        tail = new_base_offsets(head, tail, base, is_primary ? 0 : size + word_bits);
        if (!is_primary) size += word_bits + base->inst_size;
    }
    type->all_base_classes = head;
    type->inst_size = size;
    type->several_parts = false;
    for (BaseClassEntry* entry : chain(head)) type->several_parts |= entry->offset != 0;
}

// Each direct base's entries follow the previous one's, begin with the base itself and lie within the extent
// of its part; the base may occur inside an earlier one as well.
int direct_base_offset(Type* type, int index) {
    BaseClassEntry* entry = type->all_base_classes;
    int offset = 0;
    for (int i = 1; i <= index; ++i) {
        const int end = offset + type->base_classes->at(i - 1)->inst_size;
        Type* base = type->base_classes->at(i);
        while (entry->base_class != base || entry->offset <= end) entry = entry->next;
        offset = entry->offset;
    }
    return offset;
}

// A base's copies are disjoint, and each part either lies within another or beside it, so the part whose
// header lies in a copy lies within it. The outermost class that starts at an offset comes first there.
int offset_of_copy(Type* type, Type* base, int part_offset) {
    if (!part_offset) return subclass_of(type, base);
    const int part_bits = part_offset * 8;
    const int header_bits = part_bits - word_bits;
    Type* part = nullptr;
    int around = -1;
    for (BaseClassEntry* entry : chain(type->all_base_classes)) {
        if (!part && entry->offset == part_bits) part = entry->base_class;
        if (entry->base_class == base && entry->offset <= header_bits &&
            header_bits < entry->offset + base->inst_size)
            around = entry->offset / 8;
    }
    if (const int within = part ? subclass_of(part, base) : -1; within >= 0) return part_offset + within;
    return around >= 0 ? around : subclass_of(type, base);
}

static bool is_reference(Type* type) { return !is_numeric(type) && !is_any(type); }

static bool are_same_words(Types* a, Types* b) {
    if (length_of(a) != length_of(b)) return false;
    return !a || !b || std::ranges::equal(*a, *b, [](Type* x, Type* y) {
        return x == y || (is_reference(x) && is_reference(y));
    });
}

bool is_call_compatible(ProcType* a, ProcType* b) {
    return a == b ||
           (are_same_words(a->ret_types, b->ret_types) && are_same_words(a->arg_types, b->arg_types) &&
            are_same_words(a->keyword_types, b->keyword_types) && a->rest_args == b->rest_args);
}

// The first member that is wanted, on the way from a class down to one of its bases.
static Values<Binding*, Type*> find_toward(Type* type, Type* base, const auto& is_wanted) {
    for (Binding* member : chain(type->bindings))
        if (is_wanted(member)) return {member, type};
    if (!type->base_classes) return {};
    for (Type* direct : *type->base_classes) {
        if (!any_is_a(base, direct)) continue;
        if (const auto found = find_toward(direct, base, is_wanted); found.first) return found;
    }
    return {};
}

Values<Binding*, Type*> get_active_binding(Type* type, Symbol* name, Type* base) {
    return find_toward(type, base, [=](Binding* member) { return member->name == name; });
}

// A namesake that belongs to another base also fills this slot, provided that it can be called the same way.
static Values<Binding*, Type*> find_implementation(Type* type, Binding* introduced) {
    if (introduced->access & BA_PRIVATE) return {introduced, introduced->binder};
    return find_toward(type, introduced->binder, [=](Binding* member) {
        if (member->name != introduced->name || !member->method) return false;
        return member->binder == introduced->binder ||
               is_call_compatible(static_cast<ProcType*>(member->type),
                                  static_cast<ProcType*>(introduced->type));
    });
}

// A null body stands for that of the method which implements the slot.
static void fill_slot(MethodTable* table, Binding* introduced, const Closure* body = nullptr) {
    const auto [method, owner] = find_implementation(table->type, introduced);
    const int adjustment = table->offset - offset_of_copy(table->type, owner, table->offset);
    check_index(introduced->offset + 1, table->length + 1);
    Closure filled = body ? *body : *method->closure();
    if (adjustment)
        filled.code = TrampolineCode(filled.code, adjustment, static_cast<ProcType*>(method->type));
    *table->entry(introduced->offset) = filled;
}

// A class that is finished again keeps its tables, since instances may already point at them.
static MethodTable* table_for(Type* type, BaseClassEntry* part) {
    const int offset = part->offset / 8;
    Object* master_part = displaced(type->prototype(), offset);
    if (!header_of(master_part)) {
        const int elements = get_method_table_elements(part->base_class);
        header_of(master_part) = to_word(make_method_table(this_thread.system_area, type, offset, elements));
    }
    return method_table(master_part);
}

// Calls visit(table, binding) for each slot of each of the class's tables, with the binding that introduced
// it.
static void for_each_slot(Type* type, const auto& visit) {
    for (BaseClassEntry* part : chain(type->all_base_classes)) {
        MethodTable* table = table_for(type, part);
        for (Binding* member : chain(part->base_class->bindings)) {
            const bool is_foreign_init = member->offset == MethodTable::init_slot && part->base_class != type;
            if (introduces_slot(member, part->base_class) && !is_foreign_init) visit(table, member);
        }
    }
}

void compute_master_and_method_tables(Type* type) {
    if (!type->master) type->master = make_class_master(type->inst_size);
    for_each_slot(type, [](MethodTable* table, Binding* introduced) { fill_slot(table, introduced); });
}

void replace_method_entries(Type* type, Binding* method, const Closure* body) {
    const auto replace = [=](MethodTable* table, Binding* introduced) {
        if (introduced->name == method->name && find_implementation(type, introduced).first == method)
            fill_slot(table, introduced, body);
    };
    // The trampolines of a library class must outlive the context that asks for them.
    with_value(this_thread.system_area, type->dynload ? this_thread.system_area : permanent_area,
               [&] { for_each_slot(type, replace); });
}

Closure* MethodSlot::entry_in(Type* of_class, const void* receiver) const {
    int offset = receiver ? method_table(receiver)->offset : subclass_of(of_class, binder);
    if (receiver && offset) offset -= offset_of_copy(class_of(receiver), of_class, offset);
    return method_table(displaced(of_class->prototype(), offset))->entry(index);
}

Closure* MethodSlot::initializer() const { return method_table(binder->prototype())->entry(index); }

Word get_method_closure(Word instance, int bit_offset, int slot) {
    return to_word(
        method_table(from_word<Object*>(instance + bit_offset / word_bits * word_bytes))->entry(slot));
}

void declare_class_layout() {
    define_constant("method-table-prefix-size", MethodTable::prefix_size);
    define<get_type_alignment>("get-type-alignment");
    define<set_aligned_offset>("set-aligned-offset");
    define<align_to_word>("align-to-word");
    define<get_next_method_index>("get-next-method-index");
    define<get_method_table_elements>("get-method-table-elements");
    define<compute_base_class_offsets>("compute-base-class-offsets");
    define<new_base_offsets>("new-base-offsets");
    define<find_base_class_entry>("find-base-class-entry");
    define<get_active_binding>("get-active-binding");
    define<compute_master_and_method_tables>("compute-master-and-method-tables");
    define<get_method_closure>("get-method-closure");
}

}  // namespace vorn
