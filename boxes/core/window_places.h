// Where the graphics of a scrolled tree lie in the window.
//
// A new origin moves everything below the graphic in the window by the same amount, and on a long page that
// is millions of graphics, of which a screenful is shown. So the move is noted here, at the graphic whose
// origin changed, and each graphic below it takes it on when its place is next read: painting reads only what
// it shows. A graphic's stamp says when its place was last brought up to date; it takes on every move noted
// since then at one of its ancestors. That holds while the links of the tree stay as they were when the moves
// were noted, so a tree's noted moves are all taken on before one of its links changes, and before its window
// goes.
//
// Only a laid-out graphic, connected to a window, whose whole tree is placed by the library's own rule (which
// does not depend on where the parent lies) has its move noted: anything else is placed at once, as before.
#pragma once

#include <atomic>

namespace vorn {

struct Graphic;

namespace window_places {

inline std::atomic<unsigned> moment = 1;  // when the last move was noted; a stamp of 24 bits
inline constexpr unsigned last_moment = (1u << 24) - 1;

inline unsigned now() { return moment.load(std::memory_order_relaxed); }

// Takes on the moves noted at the graphic's ancestors since its stamp, and stamps it; or finds the place that
// a layout pass left to be found (graphic_layout.cpp).
void bring_up_to_date(const Graphic* graphic);

// Notes that everything below `at` moves by (dx, dy) in the window. False where it must be moved at once.
bool note_move_below(Graphic* at, int dx, int dy);

// Takes on, throughout the tree that holds the graphic, every move noted in it.
void settle_tree_of(Graphic* graphic);

// Graphics placed by a body of update-window-info or update-children-window-info other than the library's,
// connected to a window, count here while they are, and no move is noted while any is.
void count_own_placement(int change);
bool any_own_placement();

}  // namespace window_places
}  // namespace vorn
