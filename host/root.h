// How a record on the C++ heap, which the collector does not see, holds on to a language object.
#pragma once

#include "runtime/array.h"

namespace vorn {

// Owns a cell in the permanent area.
class Root {
public:
    explicit Root(Object* object);
    Root(Root&& other) noexcept : cell(other.cell) { other.cell = nullptr; }
    ~Root();

    Object* object() const { return cell->at(0); }

private:
    Array<Object*>* cell;
};

}  // namespace vorn
