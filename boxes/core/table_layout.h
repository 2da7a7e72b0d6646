// The bodies of Table's layout and drawing methods. Its cells, and its registration, are in table.cpp.
#pragma once

#include "boxes/core/table.h"

namespace vorn::table_layout {

void request_column_widths(Table* self);
void request_width(Table* self);
void set_width(Table* self, int width);
void stretch_vertical(Table* self, int extra_height);
void compute_vertical_data(Table* self, int position_elements);
void draw(Table* self, GraphicContext* gc);

}  // namespace vorn::table_layout
