#include "boxes/browser/page_source.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "boxes/browser/browser.h"
#include "boxes/documents/document_types.h"

namespace vorn {

// A turn can cost a layout of the whole page so far, so reading always gets several times as long as the last
// turn kept the processor busy: the turns then cost a long page a small part of its time, however long it
// grows. What a turn spent waiting, for the user in a dialog say, cost the page nothing, and does not count.
// Waiting for the network costs the page nothing either, so then the windows have a turn every tenth of a
// second, whatever the last one cost.
constexpr int shortest_reading = 100;
constexpr int reading_per_turn = 4;
constexpr int characters_between_clock_readings = 4096;

static int milliseconds_now() {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The time that this thread has kept the processor busy, in milliseconds
static int processor_milliseconds_now() {
    timespec time;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<int>(std::int64_t{time.tv_sec} * 1000 + time.tv_nsec / 1'000'000);
}

// Milliseconds on the steady clock
static int last_turn_end;
static int next_reading_turn;

void begin_turns() {
    last_turn_end = milliseconds_now();
    next_reading_turn = last_turn_end + shortest_reading;
}

// What the windows do in their turn is no part of the load, and waits for nothing but itself.
static void take_turn() {
    const int start = processor_milliseconds_now();
    with_value(turn_while_waiting, nullptr, [] { yield_during_load(loading_browser); });
    if (loading_browser->context != loading_page) throw_value(page_left);
    const int cost = processor_milliseconds_now() - start;
    last_turn_end = milliseconds_now();
    next_reading_turn = last_turn_end + std::max(shortest_reading, reading_per_turn * cost);
}

static void turn_while_reading() {
    if (loading_browser && milliseconds_now() - next_reading_turn >= 0) take_turn();
}

void turn_while_network_waits() {
    if (loading_browser && milliseconds_now() - last_turn_end >= shortest_reading) take_turn();
}

static void init(PageSource* self, Form* opened, Browser* browser) {
    self->HttpForm::init(opened, opened->source);
    self->browser = browser;
    self->page = browser->context;
    self->limit = std::max(page_size_limit.get(), 0);
}

// Past the limit there is only the end, and the page is cut if the source goes on.
static bool is_at_limit(PageSource* self) {
    if (self->characters_read < self->limit) return false;
    if (!self->is_cut && self->in->PeekCh() != end_of_input) self->is_cut = true;
    return true;
}

// A reply that ends before the length that it announced is cut short as well.
static int noting_a_short_reply(PageSource* self, int character) {
    if (character == end_of_input && !self->is_cut && is_cut_short(self)) self->is_cut = true;
    return character;
}

static int peek_character(PageSource* self) {
    if (self->browser->context != self->page) throw_value(page_left);
    return is_at_limit(self) ? end_of_input : noting_a_short_reply(self, self->in->PeekCh());
}

// Only the characters that came count: a reader may ask again at the end.
static int read_character(PageSource* self) {
    if (self->browser->context != self->page) throw_value(page_left);
    if (is_at_limit(self)) return end_of_input;
    const int character = noting_a_short_reply(self, self->in->ReadCh());
    if (character != end_of_input && ++self->characters_read % characters_between_clock_readings == 0)
        turn_while_reading();
    return self->UpdatePosition(character);
}

void declare_page_source() {
    Class<"PageSource", PageSource, HttpForm>()
        .field("browser", &PageSource::browser)
        .field("page", &PageSource::page)
        .field("characters-read", &PageSource::characters_read)
        .field("limit", &PageSource::limit)
        .bit("cut?", BIT(is_cut))
        .init<init>()
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh");
    define_variable(page_size_limit, "page-size-limit", 16 << 20);
    page_left = make_in<Exception>(permanent_area, "page-left"_sym);
}

}  // namespace vorn
