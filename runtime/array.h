// Arrays, texts and vectors. Indexing is checked, as it is in the language.
#pragma once

#include <initializer_list>

#include "runtime/any.h"

namespace vorn {

struct Area;
struct ArrayType;

// Raises "Array index out of bounds in " and the name of the innermost registered procedure.
[[noreturn, gnu::cold]] void index_out_of_bounds();

inline void check_index(int index, int length) {
    if (static_cast<Word>(index) >= static_cast<Word>(length)) index_out_of_bounds();
}

inline bool is_slice_of(int start, int count, int length) {
    return start >= 0 && count >= 0 && start <= length && count <= length - start;
}

template <class Element>
struct Array {
    static_assert(!std::is_same_v<Element, bool>, "bit arrays are packed");

    int length;

    Element* data() const { return displaced<Element>(this, sizeof length); }
    Element* begin() const { return data(); }
    Element* end() const { return data() + length; }

    Element& at(int index) const {
        check_index(index, length);
        return data()[index];
    }
    Element& operator[](int index) const { return at(index); }

    std::string_view view() const requires std::is_same_v<Element, char> {
        return {data(), static_cast<std::size_t>(length)};
    }
    std::string_view view(int start, int count) const requires std::is_same_v<Element, char> {
        if (!is_slice_of(start, count, length)) index_out_of_bounds();
        return {data() + start, static_cast<std::size_t>(count)};
    }
};

using Vector = Array<Any>;

// Lies inline as a field; elsewhere it is passed by reference.
template <class Element, int length>
struct StaticArray {
    Element elements[length];

    Element* begin() { return elements; }
    Element* end() { return elements + length; }
    Element& operator[](int index) {
        check_index(index, length);
        return elements[index];
    }
};

// A zero-filled array. Here and elsewhere a null area means the current one.
Word make_array(Area* area, Type* type, int length);

template <class Element>
Array<Element>* new_array(int length, Area* area = nullptr) {
    return from_word<Array<Element>*>(make_array(area, type_of<Array<Element>*>(), length));
}

template <class Element>
Array<Element>* array_of(std::initializer_list<Element> elements, Area* area = nullptr) {
    auto* array = new_array<Element>(static_cast<int>(elements.size()), area);
    Element* next = array->data();
    for (Element element : elements) *next++ = element;
    return array;
}

// A new array of the given length that starts with as many of the source's elements as fit.
template <class Element>
Array<Element>* resized(const Array<Element>* source, int length, Area* area = nullptr) {
    auto* array = new_array<Element>(length, area);
    for (int i = 0; source && i < length && i < source->length; ++i) array->data()[i] = source->data()[i];
    return array;
}

template <class Element>
int length_of(const Array<Element>* array_or_null) {
    return array_or_null ? array_or_null->length : 0;
}

Text* make_text(std::string_view characters, Area* area = nullptr);

}  // namespace vorn
