#include "runtime/bootstrap.h"

#include "runtime/class_layout.h"
#include "runtime/runtime.h"
#include "runtime/signature.h"

namespace vorn {

using namespace std::string_view_literals;

namespace {

struct KernelClass {
    TypeSpec& spec;
    std::string_view signature;
    int bytes;
};

struct Scalar {
    TypeSpec& spec;
    const char* name;
    int bits;
    Access access = BA_PUBLIC;
};

struct KernelArray {
    Type*& type;
    const char* name;
    std::string_view signature;
    TypeSpec& element;
    Access access;
};

}  // namespace

constexpr KernelClass kernel_classes[] = {
    {type_spec<Object*>, "t\0\6object"sv, 0},
    {type_spec<Type*>, "t\0\4type"sv, sizeof(Type)},
    {type_spec<NumericType*>, "t\0\14numeric-type"sv, sizeof(NumericType)},
    {type_spec<ArrayType*>, "t\0\12array-type"sv, sizeof(ArrayType)},
    {type_spec<StaticArrayType*>, "t\0\21static-array-type"sv, sizeof(StaticArrayType)},
    {type_spec<ProcType*>, "t\0\11proc-type"sv, sizeof(ProcType)},
    {type_spec<Binding*>, "t\0\7binding"sv, sizeof(Binding)},
    {type_spec<BaseClassEntry*>, "t\0\20base-class-entry"sv, sizeof(BaseClassEntry)},
    {type_spec<ProcDebugInfo*>, "t\0\15ProcDebugInfo"sv, sizeof(ProcDebugInfo)},
    {type_spec<Closure*>, "t\0\7closure"sv, sizeof(Closure)},
    {type_spec<Symbol*>, "t\0\6symbol"sv, sizeof(Symbol)},
};

constexpr Scalar scalars[] = {
    {type_spec<bool>, "bit", 1},         {type_spec<char>, "char", 8},
    {type_spec<std::int8_t>, "int8", 8}, {type_spec<std::int16_t>, "int16", 16},
    {type_spec<int>, "int", 32},         {type_spec<float>, "float", 32},
    {type_spec<Any>, "any", 64},         {type_spec<Word>, "word", 32, BA_PACKAGE},
};

constexpr KernelArray kernel_arrays[] = {
    {type_spec<Text*>.type, "text", "[c", type_spec<char>, BA_PUBLIC},
    {type_spec<Vector*>.type, "vector", "[a", type_spec<Any>, BA_PUBLIC},
    {type_spec<Types*>.type, "typevec", "[t\0\4type"sv, type_spec<Type*>, BA_PACKAGE},
    {type_spec<SymbolBuckets*>.type, "symbolvec", "[t\0\6symbol"sv, type_spec<Symbol*>, BA_PACKAGE},
    {wordv_type, "wordv", "[t\0\4word"sv, type_spec<Word>, BA_PACKAGE},
};

// Instances exist before the methods do, so the tables are made with room to spare and filled in place.
constexpr int kernel_table_elements = 16;

static Types* only_object = nullptr;

void describe_built_in(Type* type, int immediate_size) {
    type->immediate_size = immediate_size;
    type->inst_size = Type::no_instances;
    type->base_classes = only_object;
    type->sterile = true;
}

template <class T>
static T* allocate_without_header(int bytes = sizeof(T)) {
    return static_cast<T*>(alloc_object(permanent_area, 0, bytes));
}

static void allocate_types() {
    for (const auto& kernel_class : kernel_classes) {
        Type* type = kernel_class.spec.type = allocate_without_header<Type>();
        type->immediate_size = word_bits;
        type->inst_size = kernel_class.bytes * 8;
        type->master = to_word(allocate_without_header<Object>(kernel_class.bytes));
        type->incomplete = true;
    }
    for (const auto& scalar : scalars) {
        scalar.spec.type = scalar.spec.number == any_code ? allocate_without_header<Type>()
                                                          : allocate_without_header<NumericType>();
        scalar.spec.type->immediate_size = scalar.bits;
    }
    for (const auto& array : kernel_arrays) {
        auto* type = allocate_without_header<ArrayType>();
        type->etype = array.element.type;
        array.type = type;
    }
}

static void give_headers() {
    for (const auto& kernel_class : kernel_classes) {
        Type* type = kernel_class.spec.type;
        header_of(type->prototype()) =
            to_word(make_method_table(permanent_area, type, 0, kernel_table_elements));
    }
    const auto make_instance_of = [](Type* metatype, Type* type) {
        header_of(type) = header_of(metatype->prototype());
    };
    for (const auto& kernel_class : kernel_classes)
        make_instance_of(type_of<Type*>(), kernel_class.spec.type);
    for (const auto& scalar : scalars)
        make_instance_of(is_any(scalar.spec.type) ? type_of<Type*>() : type_of<NumericType*>(),
                         scalar.spec.type);
    for (const auto& array : kernel_arrays) make_instance_of(type_of<ArrayType*>(), array.type);
}

static void publish(Type* type, std::string_view name, std::string_view signature) {
    type->name = intern(name);
    type->canonical_string = make_text(signature);
    enter_type(system_type_table(), type, hash_of(signature));
}

static void name_types() {
    only_object = array_of({type_of<Object*>()});
    for (const auto& kernel_class : kernel_classes)
        publish(kernel_class.spec.type, kernel_class.signature.substr(3), kernel_class.signature);
    for (const auto& scalar : scalars) {
        const char letter = static_cast<char>(scalar.spec.number);
        describe_built_in(scalar.spec.type, scalar.bits);
        publish(scalar.spec.type, scalar.name, {&letter, 1});
    }
    for (const auto& array : kernel_arrays) {
        describe_built_in(array.type, word_bits);
        publish(array.type, array.name, array.signature);
    }
}

void bootstrap_kernel_types() {
    allocate_types();
    give_headers();
    name_types();
}

void declare_built_in_types() {
    for (const auto& scalar : scalars) define_constant(scalar.name, scalar.spec.type, scalar.access);
    for (const auto& array : kernel_arrays) define_constant(array.name, array.type, array.access);
}

}  // namespace vorn
