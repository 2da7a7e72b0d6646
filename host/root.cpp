#include "host/root.h"

#include "runtime/runtime.h"

namespace vorn {

constinit static Lock spare_lock;
static Array<Object*>* spare_cells = nullptr;  // each holds the next

static Array<Object*>* take_spare_cell() {
    const Holding holding(spare_lock);
    Array<Object*>* cell = spare_cells;
    if (cell) spare_cells = reinterpret_cast<Array<Object*>*>(cell->at(0));
    return cell;
}

Root::Root(Object* object) : cell(take_spare_cell()) {
    if (!cell) cell = new_array<Object*>(1, permanent_area);
    cell->at(0) = object;
}

Root::~Root() {
    if (!cell) return;
    const Holding holding(spare_lock);
    cell->at(0) = reinterpret_cast<Object*>(std::exchange(spare_cells, cell));
}

}  // namespace vorn
