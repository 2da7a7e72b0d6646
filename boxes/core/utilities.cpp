#include "boxes/core/utilities.h"

#include <limits>

#include "kernel/any_ops.h"
#include "kernel/clock.h"

namespace vorn {

static int min(int a, int b) { return a < b ? a : b; }
static int max(int a, int b) { return a > b ? a : b; }
static int absolute(int a) { return a < 0 ? -a : a; }

int is_equal_body(Any a, Any b) {
    if (a.type != b.type) return false;
    if (a == b) return true;  // an instance through either of two copies of a base
    if (a.is<Text*>()) return a.value && b.value && a.as<Text*>()->view() == b.as<Text*>()->view();
    return is_numeric(a.type) && eq_any(a, b);
}

static Global<int> random_seed1;
static Global<int> random_seed2;
static Global<Time*> random_now;

int ranword_body() {
    random_seed1 = (random_seed2 + 23239 * random_seed1 / 256) & std::numeric_limits<int>::max();
    return random_seed1;
}

static Any random_below(int limit) { return int_remainder(ranword(), limit); }

static void set_seeds(int first, int second) {
    random_seed1 = first;
    random_seed2 = second;
}

static void random_init(Key<int, "new-seed1"> first, Key<int, "new-seed2"> second) {
    if (first.value() != 0 || second.value() != 0) return set_seeds(first.value(), second.value());
    if (!random_now) random_now = make_in<Time>(permanent_area);
    random_now->get_time();
    set_seeds(random_seed2 + random_now->msec, random_seed1 + random_now->sec);
}

void declare_utilities() {
    define<min>("min", BA_PUBLIC);
    define<max>("max", BA_PUBLIC);
    define(is_equal, "equal?", BA_PUBLIC);
    define<absolute>("abs", BA_PUBLIC);
    define(ranword, "ranword");
    define<random_below>("random", BA_PUBLIC);
    define<random_init>("random-init", BA_PUBLIC);
    define_variable(random_seed1, "random-seed1", 12345);
    define_variable(random_seed2, "random-seed2", 98765);
    define_variable(random_now, "random-now");
}

}  // namespace vorn
