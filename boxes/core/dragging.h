// The bodies of GuiManager's methods for a drag that is under way, which gui_manager.cpp registers.
#pragma once

#include "boxes/core/gui_manager.h"

namespace vorn {

inline Global<Any> gbl_host_drag_drop;

namespace dragging {

Any start(GuiManager* self, DragContainer* container, PointerEvent* event, View* view);
void step(GuiManager* self, int x, int y, View* view);
void drop(GuiManager* self, WindowEvent* event, View* view);
void cancel(GuiManager* self);
void clear_state(GuiManager* self);
int compute_drop_effect(GuiManager* self, DragEvent* event, int allowed);

bool on_host_enter(GuiManager* self, DragEvent* event, View* view);
bool on_host_over(GuiManager* self, DragEvent* event, View* view, Graphic* hit, Graphic* grab);
bool on_host_drop(GuiManager* self, DragEvent* event, View* view, Graphic* hit, Graphic* grab);
bool on_host_leave(GuiManager* self, View* view);

void visit_local_sources(GuiManager* self, Proc<void(DataSourceLocal*)>* visit);
void add_images(GuiManager* self, View* view);
void move_images(GuiManager* self, int x, int y, View* view);
void remove_images(GuiManager* self, View* view);
void forget_images(GuiManager* self);
void note_repaint(GuiManager* self, FRect* damage);

}  // namespace dragging
}  // namespace vorn
