#include "runtime/type.h"

#include "runtime/bootstrap.h"
#include "runtime/runtime.h"

namespace vorn {

Type* wordv_type = nullptr;

int type_vector_words(Types* types) {
    int words = 0;
    for (Type* type : *types) words += words_of(type);
    return words;
}

template <class Metatype>
static Metatype* make_type(Area* area, int immediate_size) {
    auto* type = allocate<Metatype>(area);
    describe_built_in(type, immediate_size);
    return type;
}

ArrayType* make_array_type(Area* area, Type* element) {
    auto* type = make_type<ArrayType>(area, word_bits);
    type->etype = element;
    return type;
}

StaticArrayType* make_static_array_type(Area* area, Type* element, int length) {
    int bits = 0;
    if (length < 0) error("An array can't have a negative length, such as ", length);
    if (__builtin_mul_overflow(element->immediate_size, length, &bits))
        error("Can't allocate object of size ", length);
    auto* type = make_type<StaticArrayType>(area, bits);
    type->etype = element;
    type->length = length;
    return type;
}

ProcType* make_proc_type(Area* area, Types* results, Types* arguments, Array<Symbol*>* keyword_names,
                         Types* keyword_types, int rest_args) {
    auto* type = make_type<ProcType>(area, word_bits);
    type->ret_types = results;
    type->arg_types = arguments;
    type->keyword_names = keyword_names;
    type->keyword_types = keyword_types;
    type->rest_args = rest_args != 0;
    return type;
}

static void init_entry(BaseClassEntry* self, Type* base_class, int offset, BaseClassEntry* next) {
    self->base_class = base_class;
    self->offset = offset;
    self->next = next;
}

static void declare_metatypes() {
    // The printer adds `examine` and `debug-print`.
    Class<"type", Type>(BA_PUBLIC)
        .field("name", &Type::name)
        .field("immediate-size", &Type::immediate_size)
        .field("inst-size", &Type::inst_size)
        .field("bindings", &Type::bindings)
        .field("base-classes", &Type::base_classes)
        .field("all-base-classes", &Type::all_base_classes)
        .field("master", &Type::master)
        .field("package", &Type::package)
        .field("canonical-string", &Type::canonical_string)
        .field("next", &Type::next)
        .field("gc-proc", &Type::gc_proc)
        .field("access", &Type::access)
        .field("part-defaults", &Type::part_defaults)
        .bit("sterile?", BIT(sterile))
        .bit("incomplete?", BIT(incomplete))
        .bit("mixin?", BIT(mixin))
        .bit("dynload?", BIT(dynload))
        .bit("field-defaults?", BIT(field_defaults));
    Class<"numeric-type", NumericType, Type>().sterile().field("add", &NumericType::add);
    Class<"array-type", ArrayType, Type>().sterile().field("etype", &ArrayType::etype);
    Class<"static-array-type", StaticArrayType, Type>()
        .sterile()
        .field("etype", &StaticArrayType::etype)
        .field("length", &StaticArrayType::length);
    Class<"proc-type", ProcType, Type>()
        .sterile()
        .field("ret-types", &ProcType::ret_types)
        .field("arg-types", &ProcType::arg_types)
        .field("keyword-names", &ProcType::keyword_names)
        .field("keyword-types", &ProcType::keyword_types)
        .bit("rest-args?", BIT(rest_args));
}

void declare_types() {
    Class<"object", Object>{BA_PUBLIC};
    declare_metatypes();
    Class<"base-class-entry", BaseClassEntry>()
        .field("base-class", &BaseClassEntry::base_class)
        .field("offset", &BaseClassEntry::offset)
        .field("next", &BaseClassEntry::next)
        .init<init_entry>();
    define<make_array_type>("make-array-type");
    define<make_static_array_type>("make-static-array-type");
    define<make_proc_type>("make-proc-type");
}

}  // namespace vorn
