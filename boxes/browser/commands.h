// What the browser's buttons and menu items do.
#pragma once

#include "boxes/browser/browser.h"

namespace vorn {

PROCEDURE(back_button, Action*(Browser* browser));
PROCEDURE(forward_button, Action*(Browser* browser));
PROCEDURE(reload_button, Action*(Browser* browser));
PROCEDURE(source_button, Action*(Browser* browser));
PROCEDURE(open_file, Action*(Browser* browser));  // for a field that holds the name

// Windows and graphics belong to the windows' thread: another thread that calls one of these has it done
// there, and waits.
PROCEDURE(set_default_font_size, void(Browser* browser, int points));
PROCEDURE(open_from_dialogue, void(Browser* browser));
PROCEDURE(save_from_dialogue, void(Browser* browser));
PROCEDURE(report_bug, void());

void print_page();
void show_version();
void exit_if_confirmed();

}  // namespace vorn
