#include "boxes/core/window_places.h"

#include <algorithm>
#include <vector>

#include "boxes/core/graphic.h"
#include "boxes/core/graphic_methods.h"
#include "runtime/thread.h"

namespace vorn::window_places {
namespace {

struct Shift {
    int dx = 0;
    int dy = 0;

    Shift operator-(Shift other) const { return {dx - other.dx, dy - other.dy}; }
    void operator+=(Shift other) { dx += other.dx, dy += other.dy; }
};

// All the moves noted at a graphic up to a moment.
struct Total {
    unsigned moment;
    Shift shift;
};

// The moves noted below one graphic, in the order noted. They lie in static data, where the collector sees
// the graphic and its root and keeps them.
struct MovesBelow {
    static constexpr int capacity = 256;

    Graphic* at;
    const Graphic* root;
    int count;
    Total totals[capacity];

    bool in_use() const { return count > 0; }
    bool full() const { return count == capacity; }

    // What a graphic below, brought up to date at the moment `stamp`, has yet to take on.
    Shift since(unsigned stamp) const {
        const Total* end = totals + count;
        const Total* first = std::upper_bound(
            totals, end, stamp, [](unsigned moment, const Total& total) { return moment < total.moment; });
        if (first == end) return {};
        return end[-1].shift - (first == totals ? Shift{} : first[-1].shift);
    }

    void add(unsigned moment, Shift shift) {
        Shift sum = count ? totals[count - 1].shift : Shift{};
        sum += shift;
        totals[count++] = {moment, sum};
    }
};

constexpr int most_graphics = 8;

Lock noting;  // over what follows, and over the stamps that a settling writes
MovesBelow moves_below[most_graphics];
std::atomic<int> graphics_with_moves = 0;
std::atomic<int> own_placements = 0;

const Graphic* root_of(const Graphic* graphic) {
    while (graphic->parent) graphic = graphic->parent;
    return graphic;
}

void forget(MovesBelow& moves) {
    moves = {};
    graphics_with_moves.fetch_sub(1, std::memory_order_relaxed);
}

using Noted = unsigned;  // a bit for each of moves_below

// Those of the noted moves that were noted at the graphic.
Noted noted_at(const Graphic* graphic, Noted noted) {
    Noted at = 0;
    for (int index = 0; index < most_graphics; ++index)
        if (noted & 1u << index && moves_below[index].at == graphic) at |= 1u << index;
    return at;
}

bool lies_below_one_of(const Graphic* graphic, Noted noted) {
    for (const Graphic* ancestor = graphic->parent; ancestor; ancestor = ancestor->parent)
        if (noted_at(ancestor, noted)) return true;
    return false;
}

// Brings every graphic below the tree's noted moves up to date, from the top down, and forgets those moves. A
// graphic takes on the moves below each of its ancestors, which are those that were noted at a graphic on the
// way down. What lies outside the graphics that moves were noted at has none to take on, however large it is.
void settle_locked(const Graphic* root) {
    Noted in_tree = 0;
    for (int index = 0; index < most_graphics; ++index)
        if (moves_below[index].in_use() && moves_below[index].root == root) in_tree |= 1u << index;
    if (!in_tree) return;

    const unsigned moment = now();
    std::vector<std::pair<const Graphic*, Noted>> waiting;
    for (int index = 0; index < most_graphics; ++index)
        if (in_tree & 1u << index && !lies_below_one_of(moves_below[index].at, in_tree))
            waiting.push_back({moves_below[index].at, 0});
    while (!waiting.empty()) {
        const auto [graphic, noted] = waiting.back();
        waiting.pop_back();
        if (!graphic->place_left) {  // which is found afresh from its parent's
            Shift shift;
            for (int index = 0; index < most_graphics; ++index)
                if (noted & 1u << index) shift += moves_below[index].since(graphic->placed_at);
            graphic->shift_place(shift.dx, shift.dy);
            graphic->placed_at = moment;
        }

        const Noted below = noted | noted_at(graphic, in_tree);
        for (Graphic* child : graphic->each_child()) waiting.push_back({child, below});
    }
    for (int index = 0; index < most_graphics; ++index)
        if (in_tree & 1u << index) forget(moves_below[index]);
}

MovesBelow* room_for_moves_below(Graphic* at, const Graphic* root) {
    for (MovesBelow& moves : moves_below)
        if (moves.in_use() && moves.at == at) {
            if (!moves.full()) return &moves;
            settle_locked(root);
            break;
        }
    const auto unused = [] {
        return std::find_if(moves_below, moves_below + most_graphics,
                            [](const MovesBelow& moves) { return !moves.in_use(); });
    };
    MovesBelow* found = unused();
    if (found == moves_below + most_graphics) {
        settle_locked(moves_below[0].root);  // the room of some tree
        found = unused();
    }
    *found = {at, root, 0, {}};
    graphics_with_moves.fetch_add(1, std::memory_order_relaxed);
    return found;
}

}  // namespace

void bring_up_to_date(const Graphic* graphic) {
    if (graphic->place_left) return graphic_layout::find_left_place(const_cast<Graphic*>(graphic));
    // The moment is read first: a move noted after it is newer than the stamp, and is taken on next time.
    const unsigned seen = moment.load(std::memory_order_acquire);
    if (graphic->placed_apart || graphics_with_moves.load(std::memory_order_relaxed) == 0) {
        graphic->placed_at = seen;
        return;
    }
    Holding hold(noting);
    Shift shift;
    for (const Graphic* ancestor = graphic->parent; ancestor; ancestor = ancestor->parent)
        for (const MovesBelow& moves : moves_below)
            if (moves.in_use() && moves.at == ancestor) shift += moves.since(graphic->placed_at);
    graphic->shift_place(shift.dx, shift.dy);
    graphic->placed_at = now();
}

bool any_own_placement() { return own_placements.load(std::memory_order_relaxed) > 0; }

bool note_move_below(Graphic* at, int dx, int dy) {
    if (any_own_placement() || !at->connected_to_root) return false;
    Holding hold(noting);
    if (now() == last_moment) return false;  // after that many moves, each is made at once
    MovesBelow* moves = room_for_moves_below(at, root_of(at));
    moves->add(moment.fetch_add(1, std::memory_order_release) + 1, {dx, dy});
    return true;
}

void settle_tree_of(Graphic* graphic) {
    if (graphics_with_moves.load(std::memory_order_relaxed) == 0) return;
    Holding hold(noting);
    settle_locked(root_of(graphic));
}

void count_own_placement(int change) { own_placements.fetch_add(change, std::memory_order_relaxed); }

}  // namespace vorn::window_places
