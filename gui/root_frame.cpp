#include "host/primitives.h"

namespace vorn {

static void Reconfigure(RootFrame* self, int width, int height, int x, int y) {
    HReconfigureRootFrame(self, x, y, width, height);
}

static void Show(RootFrame* self) { HShowRootFrame(self); }
static void Hide(RootFrame* self) { HHideRootFrame(self); }
static void Raise(RootFrame* self) { HRaiseRootFrame(self); }
static void Lower(RootFrame* self) { HLowerRootFrame(self); }

void declare_root_frame() {
    define_constant("FStandardWindow", FStandardWindow);
    define_constant("FMenuWindow", FMenuWindow);
    define_constant("FChildWindow", FChildWindow);
    Class<"RootFrame", RootFrame>()
        .init<do_nothing>()
        .abstract<&RootFrame::SetRootParameters>("SetRootParameters")
        .abstract<&RootFrame::Repaint>("Repaint")
        .method<&RootFrame::Reconfigure, Reconfigure>("Reconfigure")
        .method<&RootFrame::Show, Show>("Show")
        .method<&RootFrame::Hide, Hide>("Hide")
        .method<&RootFrame::Raise, Raise>("Raise")
        .method<&RootFrame::Lower, Lower>("Lower")
        .abstract<&RootFrame::close>("close")
        .abstract<&RootFrame::ButtonDownEventHandler>("ButtonDownEventHandler")
        .abstract<&RootFrame::ButtonUpEventHandler>("ButtonUpEventHandler")
        .abstract<&RootFrame::PointerMotionEventHandler>("PointerMotionEventHandler")
        .abstract<&RootFrame::KeyDownEventHandler>("KeyDownEventHandler")
        .abstract<&RootFrame::KeyUpEventHandler>("KeyUpEventHandler")
        .method<&RootFrame::RawKeyDownEventHandler, do_nothing>("RawKeyDownEventHandler")
        .method<&RootFrame::RawKeyUpEventHandler, do_nothing>("RawKeyUpEventHandler")
        .abstract<&RootFrame::EnterEventHandler>("EnterEventHandler")
        .abstract<&RootFrame::LeaveEventHandler>("LeaveEventHandler")
        .abstract<&RootFrame::SetFocusEventHandler>("SetFocusEventHandler")
        .abstract<&RootFrame::LoseFocusEventHandler>("LoseFocusEventHandler")
        .abstract<&RootFrame::DragEnterEventHandler>("DragEnterEventHandler")
        .abstract<&RootFrame::DragLeaveEventHandler>("DragLeaveEventHandler")
        .abstract<&RootFrame::DragOverEventHandler>("DragOverEventHandler")
        .abstract<&RootFrame::DropEventHandler>("DropEventHandler");
}

}  // namespace vorn
