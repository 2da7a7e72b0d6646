#include "runtime/signature.h"

#include <span>

#include "runtime/runtime.h"

namespace vorn {

Types* system_type_table() {
    static Types* table = nullptr;
    if (!table) table = new_array<Type*>(type_intern_buckets, permanent_area);
    return table;
}

static Type*& bucket(Types* table, int hash) { return table->at(hash & (type_intern_buckets - 1)); }

Type* find_type(Types* table, std::string_view signature, int hash) {
    for (Type* type : chain(bucket(table, hash)))
        if (type->canonical_string->view() == signature) return type;
    return nullptr;
}

void enter_type(Types* table, Type* type, int hash) {
    type->next = bucket(table, hash);
    bucket(table, hash) = type;
}

namespace {

// Each read_ function consumes one item of a signature.
class SignatureReader {
public:
    explicit SignatureReader(std::string_view signature) : rest(signature) {}

    Type* read_type() {
        const char* start = rest.data();
        switch (const char code = read_bytes(1)[0]) {
            case bit_code: return type_of<bool>();
            case int_8_code: return type_of<std::int8_t>();
            case int_16_code: return type_of<std::int16_t>();
            case int_code: return type_of<int>();
            case float_code: return type_of<float>();
            case any_code: return type_of<Any>();
            case char_code: return type_of<char>();
            case word_code: return type_of<Word>();
            case void_code: return nullptr;
            case array_code: return read_array(start);
            case static_array_code: return read_static_array(start);
            case class_code: return read_class(start);
            case proc_code: return read_procedure(start, false, false);
            case nary_proc_code: return read_procedure(start, false, true);
            case keyword_proc_code: return read_procedure(start, true, false);
            case nary_keyword_proc_code: return read_procedure(start, true, true);
            default: error("Bad type code letter ", code);
        }
    }

private:
    std::string_view read_bytes(int count) {
        if (count > std::ssize(rest)) index_out_of_bounds();
        const std::string_view bytes = rest.substr(0, count);
        rest.remove_prefix(count);
        return bytes;
    }

    int read_count() {
        const std::string_view bytes = read_bytes(2);
        return bytes[0] << 8 | bytes[1];
    }

    std::string_view read_name() { return read_bytes(read_count()); }

    Types* read_types() {
        Types* types = new_array<Type*>(read_count(), permanent_area);
        for (Type*& type : *types) type = read_type();
        return types;
    }

    // The type whose signature has just been read, made only if it is new.
    Type* interned(const char* start, auto make_type) {
        const std::string_view signature(start, rest.data());
        const int hash = hash_of(signature);
        if (Type* known = find_type(system_type_table(), signature, hash)) return known;
        Type* type = make_type();
        type->canonical_string = make_text(signature, permanent_area);
        enter_type(system_type_table(), type, hash);
        return type;
    }

    Type* read_array(const char* start) {
        Type* element = read_type();
        return interned(start, [&] { return make_array_type(permanent_area, element); });
    }

    Type* read_static_array(const char* start) {
        const int length = read_count();
        Type* element = read_type();
        return interned(start, [&] { return make_static_array_type(permanent_area, element, length); });
    }

    Type* read_class(const char* start) {
        const std::string_view name = read_name();
        return interned(start, [&] {
            auto* placeholder = allocate<Type>(permanent_area);
            placeholder->name = intern(name);
            placeholder->immediate_size = word_bits;
            placeholder->inst_size = Type::no_instances;
            placeholder->incomplete = true;
            return placeholder;
        });
    }

    Type* read_procedure(const char* start, bool has_keywords, bool has_rest) {
        Types* results = read_types();
        Types* arguments = read_types();
        Array<Symbol*>* names = nullptr;
        Types* types = nullptr;
        if (has_keywords) {
            names = new_array<Symbol*>(read_count(), permanent_area);
            types = new_array<Type*>(names->length, permanent_area);
            for (int i = 0; i < names->length; ++i) {
                names->at(i) = intern(read_name());
                types->at(i) = read_type();
            }
        }
        return interned(start, [&] {
            return make_proc_type(permanent_area, results, arguments, names, types, has_rest);
        });
    }

    std::string_view rest;
};

// Spells the signature of a type that C++ describes.
class SignatureWriter {
public:
    Type* type() const { return type_from_signature({bytes, length}); }

    void write_class(std::string_view name) {
        write_code(class_code);
        write_name(name);
    }

    void write_composition(const TypeSpec& spec) {
        switch (spec.kind) {
            case TypeSpec::scalar: return write_code(static_cast<char>(spec.number));
            case TypeSpec::named_class: return write_class(spec.name);
            case TypeSpec::procedure: return write_procedure(spec, nullptr, nullptr);
            case TypeSpec::static_array:
                write_code(static_array_code);
                write_count(spec.number);
                break;
            default: write_code(array_code);
        }
        write_type(spec.parts[0]->resolve());
    }

    void write_procedure(const TypeSpec& spec, Type* receiver, const ProcType* model) {
        const Specs parameters(spec.parts + 1, spec.number - 1);
        const bool has_rest = !parameters.empty() && parameters.back()->kind == TypeSpec::rest;
        std::size_t positional = 0;
        while (positional < parameters.size() - has_rest && parameters[positional]->kind != TypeSpec::keyword)
            ++positional;
        const Specs keywords = parameters.subspan(positional, parameters.size() - has_rest - positional);

        write_code(procedure_code(!keywords.empty(), has_rest));
        const TypeSpec& result = *spec.parts[0];
        write_types(result.kind == TypeSpec::results ? Specs(result.parts, result.number)
                                                     : Specs(spec.parts, 1));
        write_types(parameters.first(positional), receiver);
        if (!keywords.empty()) write_keywords(keywords, model);
    }

    void write_with_receiver(const ProcType* method, Type* receiver) {
        std::size_t before = 1 + 2 + 2;  // the code and two counts
        for (Type* result : *method->ret_types) before += result->canonical_string->length;
        const std::string_view signature = method->canonical_string->view();
        write(signature.substr(0, before));
        write_type(receiver);
        write(signature.substr(before + method->arg_types->at(0)->canonical_string->length));
    }

private:
    using Specs = std::span<TypeSpec* const>;

    void write(std::string_view text) {
        if (text.size() > sizeof bytes - length) index_out_of_bounds();
        length += text.copy(bytes + length, text.size());
    }

    void write_code(char code) { write({&code, 1}); }
    void write_type(Type* type) { write(type->canonical_string->view()); }

    void write_count(std::size_t count) {
        write_code(static_cast<char>(count >> 8));
        write_code(static_cast<char>(count));
    }

    void write_name(std::string_view name) {
        write_count(name.size());
        write(name);
    }

    void write_types(Specs specs, Type* in_place_of_first = nullptr) {
        write_count(specs.size());
        for (TypeSpec* spec : specs) {
            if (spec->kind >= TypeSpec::results) error("Parameters go positional, keyword, rest");
            write_type(in_place_of_first ? std::exchange(in_place_of_first, nullptr) : spec->resolve());
        }
    }

    void write_keywords(Specs keywords, const ProcType* model) {
        write_count(keywords.size());
        for (int i = 0; const TypeSpec* keyword : keywords) {
            const bool is_named = keyword->kind == TypeSpec::keyword && *keyword->name;
            if (!is_named && (!model || i >= length_of(model->keyword_names))) error("A keyword has no name");
            write_name(is_named ? keyword->name : model->keyword_names->at(i)->view());
            write_type(keyword->parts[0]->resolve());
            ++i;
        }
    }

    char bytes[2048];
    std::size_t length = 0;
};

}  // namespace

Type* type_from_signature(std::string_view signature) {
    Type* known = find_type(system_type_table(), signature, hash_of(signature));
    return known ? known : SignatureReader(signature).read_type();
}

Type* class_named(std::string_view name) {
    SignatureWriter writer;
    writer.write_class(name);
    return writer.type();
}

Type* TypeSpec::resolve() {
    if (type) return type;
    SignatureWriter writer;
    writer.write_composition(*this);
    return type = writer.type();
}

ProcType* method_type(const TypeSpec& body, Type* receiver, const ProcType* model) {
    SignatureWriter writer;
    writer.write_procedure(body, receiver, model);
    return static_cast<ProcType*>(writer.type());
}

ProcType* with_receiver(const ProcType* method, Type* receiver) {
    SignatureWriter writer;
    writer.write_with_receiver(method, receiver);
    return static_cast<ProcType*>(writer.type());
}

}  // namespace vorn
