// The host primitives, as the layers above call them.
//
// One that takes a frame does nothing if the frame has no window. Figures are drawn only while the window is
// repainting, printing or capturing an image; the three that work on the screen are the exception.
#pragma once

#include "host/contract.h"

namespace vorn {

// Windows. A position is that of the outer corner, a size that of the client area. Destroying the last window
// ends the process; discard_root_frame is for a window that was only borrowed, and does not.
void HDeclareRootFrame(RootFrame* frame, int kind, RootFrame* parent, int framed, int left, int top,
                       int right, int bottom);
void HDestroyRootFrame(RootFrame* frame);
void discard_root_frame(RootFrame* frame);
void HSetRootFrameCaption(RootFrame* frame, Text* caption);
void HShowRootFrame(RootFrame* frame);
void HHideRootFrame(RootFrame* frame);
void HRaiseRootFrame(RootFrame* frame);
void HLowerRootFrame(RootFrame* frame);
void HReconfigureRootFrame(RootFrame* frame, int x, int y, int width, int height);
void HMoveRootFrame(RootFrame* frame, int x, int y);
void HResizeRootFrame(RootFrame* frame, int width, int height);
void HInvalRect(RootFrame* frame, int left, int top, int right, int bottom);
// Drawing begins: the damage that the paint's layout asked for may be drawn by the same paint.
void HPaintLaidOut(RootFrame* frame);
RootFrame* HRootFrameOverPoint(int screen_x, int screen_y);
void HSetWatchCursor(RootFrame* frame);
void HSetNormalCursor(RootFrame* frame);
void HBell();

// Makes the window a dialog that holds the program: until it is destroyed or released, the older windows get
// no input, and Escape asks it to close.
void hold_older_windows(RootFrame* dialog);
void release_older_windows(RootFrame* dialog);

// Events and timers. A timer calls its target's `timer-event-handler`, at once if it is already due.
void HDispatchWindowEvent();
void HDispatchWaitingEvents();
Word HAddTimerEvent(Object* target, int delay, int period);
void HDeleteTimerEvent(Word handle);
void HDeleteTimerFrame(Word target);
bool is_timer_pending(Word handle);

// Colours: red in the low byte.
int HAllocColor(int r, int g, int b);
int HAllocNamedColor(Text* name);

// Fonts.
int HCreateFont(Text* family, int bold, int italic, int points);
void HFreeFont(int font);
int HFontAscent(int font);
int HFontDescent(int font);
int HFontSpace(int font);
int HFontEndOfSentence(int font);
int HFontLetting(int font);
int HTextWidth(int font, Text* text, int start, int count);
int HCharWidth(int font, char character);

// The character of the texts' code page that stands for a Unicode code point, or -1 where it has none.
int character_of_code_point(int code_point);

// Drawing. The y of a text is its baseline.
void HSetColor(RootFrame* frame, int color);
void HSetFont(RootFrame* frame, int font);
void HSetClipping(RootFrame* frame, int left, int top, int right, int bottom);
void HFillRect(RootFrame* frame, int left, int top, int right, int bottom);
void HInvertRect(RootFrame* frame, int left, int top, int right, int bottom);
void HDrawRect(RootFrame* frame, int left, int top, int right, int bottom, int fill, int pen, int width);
void HDrawEllipse(RootFrame* frame, int left, int top, int right, int bottom, int fill, int pen, int width);
void HOldDrawRect(RootFrame* frame, int left, int top, int right, int bottom);
void HDrawArc(RootFrame* frame, int left, int top, int right, int bottom, int start, int end);
void HFillArc(RootFrame* frame, int left, int top, int right, int bottom, int start, int end);
void HFillTriangle(RootFrame* frame, int x1, int y1, int x2, int y2, int x3, int y3);
void HDrawLine(RootFrame* frame, int x1, int y1, int x2, int y2, int width);
void HDrawText(RootFrame* frame, int x, int y, Text* text, int start, int count);
void HDrawChar(RootFrame* frame, int x, int y, char character);

// Rubber bands, straight on the screen: drawing one again removes it.
void HXorScreenLine(RootFrame* frame, int x1, int y1, int x2, int y2);
void HXorScreenRect(RootFrame* frame, int left, int top, int right, int bottom);
void HXorSetClipping(RootFrame* frame, int left, int top, int right, int bottom, int hole_left, int hole_top,
                     int hole_right, int hole_bottom);

// Images. What is drawn between the start and the finish of a bitmap goes into it.
void HCreateBitmapFromPixmap(FPixmap* pixmap);
void HDrawPixmap(RootFrame* frame, int x, int y, FPixmap* pixmap, int scale);
void HDrawPixmapUsingMask(RootFrame* frame, int x, int y, FPixmap* pixmap, FPixmap* mask, int scale);
void HDrawHostBitmap(RootFrame* frame, int x, int y, HostBitmap* bitmap, int scale);
Word HStartCreatingBitmap(RootFrame* frame);
void HFinishCreatingBitmap(RootFrame* frame, int x, int y, int width, int height, float scale,
                           HostBitmap* result);

// Printing. No window paints from the start of a job to its end; the handle is 0 if the user cancels.
constexpr int page_margin = 400;  // in the printer's units
Word HStartPrint(RootFrame* frame);
Word start_print_job(RootFrame* frame, bool& landscape);  // proposes an orientation, and tells the choice
int HStartPage(Word job);
void HEndPage(Word job);
void HEndPrint(Word job);
void abandon_print_job(Word job);  // unless it has ended; nothing is delivered

// The clipboard, and the drag that is over a frame; a null frame stands for the clipboard.
int HQueryClipboardFormat(Type* type);
Text* HGetClipboardText();
void HSetClipboardText(Text* text);
Text* HGetTextData(RootFrame* frame);
DataSource* HGetVornData(RootFrame* frame);
HDataSourceFormats* HGetDatasourceTypes(RootFrame* frame);
int HDoDragDrop(RootFrame* frame, int effects, DataSource* source, Text* text);

// Settings, and asking for a file. The filters alternate a description and its patterns.
void HAddToRegistry(Text* path, Text* value, int for_user);
Text* HGetFromRegistry(Text* path);
Text* HFileDialog(Text* name, Text* title, bool open, Array<Text*>* filters);

// Whether a file may be written: there is no file by that name, or the user agrees to replace it.
bool may_replace_file(Text* path);

// Files. The first writes a file whole or not at all, the texts one after another, and answers 0, or the
// host's error number.
int replace_file(Text* path, Array<Text*>* contents);
Text* data_directory();  // the one that holds docs/, found from the executable
// The host path of a name that begins with ~, as the host's dialogs read it; else null.
Text* home_path(Text* name);

}  // namespace vorn
