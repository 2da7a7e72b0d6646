// Starts the toolkit, once the global environment exists.
//
// It goes through its folders twice. First each declares its classes, procedures and globals, bases before
// subclasses. Then, when everything has a name and a method table, each makes the objects that it starts
// with. Neither round opens the display or loads a font: a console program pays for both.
#pragma once

namespace vorn {

void start_toolkit();

void declare_boxes_core();
void declare_boxes_widget_bases();  // a text field is an input widget
void declare_boxes_text();
void declare_boxes_widgets();
void declare_boxes_documents();
void declare_boxes_html();
void declare_boxes_math();
void declare_boxes_canvas();
void declare_boxes_tools();
void declare_boxes_browser();

void start_boxes_documents();
void start_boxes_html();
void start_boxes_math();
void start_boxes_canvas();
void start_boxes_tools();
void start_boxes_browser();

}  // namespace vorn
