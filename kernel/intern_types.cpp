#include "kernel/intern_types.h"

#include "kernel/buffer.h"
#include "kernel/contexts.h"
#include "kernel/string_buffer.h"
#include "runtime/runtime.h"

namespace vorn {

// Only adding needs it: a type is complete before it is linked in.
static constinit Lock interning_lock;

// Made of words, so that being interned keeps no type alive.
Types* make_interned_type_table() { return reinterpret_cast<Types*>(new_array<Word>(type_intern_buckets)); }

void add_type(Type* type, int hash) {
    with_lock(interning_lock, [&] { enter_type(the_interned_types(), type, hash); });
}

Type* lookup_type_1(Types* table, StringBuffer* signature, int hash) {
    return find_type(table, signature->view(), hash);
}

Type* lookup_type(StringBuffer* signature, int hash) {
    Type* known = lookup_type_1(system_type_table(), signature, hash);
    return known ? known : lookup_type_1(the_interned_types(), signature, hash);
}

void write_len(StringBuffer* signature, int count) {
    signature->append(static_cast<char>(count >> 8));
    signature->append(static_cast<char>(count));
}

// A count that did not fit would make two different types the same.
static void write_count(StringBuffer* signature, int count) {
    if (count < 0 || count > 0xFFFF) fail("Bad length in a type ", count);
    write_len(signature, count);
}

static void write_type(StringBuffer* signature, Type* type) {
    if (!type) return signature->append(void_code);
    if (!type->canonical_string) fail(type, " is not an interned type");
    signature->append(type->canonical_string->view());
}

static void write_types(StringBuffer* signature, Buffer* types) {
    write_count(signature, types->len);
    for (Any type : *types) write_type(signature, type.as<Type*>());
}

static void write_keywords(StringBuffer* signature, Buffer* names, Buffer* types) {
    write_count(signature, names->len);
    for (int i = 0; i < names->len; ++i) {
        const std::string_view name = names->aref(i).as<Symbol*>()->view();
        write_count(signature, name.size());
        signature->append(name);
        write_type(signature, types->aref(i).as<Type*>());
    }
}

// The type with the signature that `compose` writes. If there is none yet, `create` makes it in the given
// area.
template <class Metatype, class Compose, class Create>
static Metatype* intern_type(const Compose& compose, const Create& create) {
    return static_cast<Metatype*>(with_string_buffer([&](StringBuffer* signature) {
        compose(signature);
        const int hash = hash_of(signature->view());
        if (Type* known = lookup_type(signature, hash)) return known;

        Type* type = create(the_default_area());
        type->canonical_string = make_text(signature->view(), the_default_area());
        return with_lock(interning_lock, [&] {
            if (Type* added_meanwhile = lookup_type(signature, hash)) return added_meanwhile;
            add_type(type, hash);
            return type;
        });
    }));
}

ArrayType* intern_array_type(Type* element) {
    return intern_type<ArrayType>(
        [&](StringBuffer* signature) {
            signature->append(array_code);
            write_type(signature, element);
        },
        [&](Area* area) { return make_array_type(area, element); });
}

StaticArrayType* intern_static_array_type(Type* element, int length) {
    return intern_type<StaticArrayType>(
        [&](StringBuffer* signature) {
            signature->append(static_array_code);
            write_count(signature, length);
            write_type(signature, element);
        },
        [&](Area* area) { return make_static_array_type(area, element, length); });
}

template <class Element>
static Array<Element>* array_from(Buffer* buffer, Area* area) {
    auto* array = new_array<Element>(buffer->len, area);
    for (int i = 0; i < buffer->len; ++i) array->at(i) = buffer->aref(i).template as<Element>();
    return array;
}

ProcType* intern_proc_type(Buffer* results, Buffer* arguments, Buffer* keyword_names, Buffer* keyword_types,
                           int rest_args) {
    const bool has_keywords = keyword_names->len > 0;
    const bool has_rest = rest_args != 0;
    ProcType* type = intern_type<ProcType>(
        [&](StringBuffer* signature) {
            signature->append(procedure_code(has_keywords, has_rest));
            write_types(signature, results);
            write_types(signature, arguments);
            if (has_keywords) write_keywords(signature, keyword_names, keyword_types);
        },
        [&](Area* area) {
            return make_proc_type(area, array_from<Type*>(results, area), array_from<Type*>(arguments, area),
                                  has_keywords ? array_from<Symbol*>(keyword_names, area) : nullptr,
                                  has_keywords ? array_from<Type*>(keyword_types, area) : nullptr, has_rest);
        });
    for (Buffer* buffer : {results, arguments, keyword_names, keyword_types}) release_buffer(buffer);
    return type;
}

template <class Element>
static Buffer* buffer_from(Array<Element>* array) {
    Buffer* buffer = get_buffer();
    for (int i = 0; i < length_of(array); ++i) buffer->put(array->at(i));
    return buffer;
}

ProcType* proc_type_of(Types* results, Types* arguments, Array<Symbol*>* keyword_names, Types* keyword_types,
                       bool rest_args) {
    return intern_proc_type(buffer_from(results), buffer_from(arguments), buffer_from(keyword_names),
                            buffer_from(keyword_types), rest_args);
}

void declare_intern_types() {
    define_constant("bit-code", bit_code);
    define_constant("int-8-code", int_8_code);
    define_constant("int-16-code", int_16_code);
    define_constant("int-code", int_code);
    define_constant("float-code", float_code);
    define_constant("any-code", any_code);
    define_constant("char-code", char_code);
    define_constant("word-code", word_code);
    define_constant("array-code", array_code);
    define_constant("static-array-code", static_array_code);
    define_constant("proc-code", proc_code);
    define_constant("nary-proc-code", nary_proc_code);
    define_constant("keyword-proc-code", keyword_proc_code);
    define_constant("nary-keyword-proc-code", nary_keyword_proc_code);
    define_constant("void-code", void_code);
    define_constant("class-code", class_code);
    define_constant("type-intern-buckets", type_intern_buckets);

    define<write_len>("write-len");
    define<intern_array_type>("intern-array-type");
    define<intern_static_array_type>("intern-static-array-type");
    define<intern_proc_type>("intern-proc-type");
    define<add_type>("add-type");
    define<lookup_type>("lookup-type");
    define<lookup_type_1>("lookup-type-1");
    define<make_interned_type_table>("make-interned-type-table");
    define<system_type_table>("system-type-table");
}

}  // namespace vorn
