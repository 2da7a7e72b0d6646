#include "boxes/browser/page_source.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

#include "boxes/browser/browser.h"
#include "boxes/core/view.h"
#include "boxes/documents/document_types.h"
#include "kernel/format.h"
#include "kernel/http_file.h"
#include "kernel/lists.h"
#include "kernel/network_port.h"
#include "kernel/port.h"
#include "runtime/files.h"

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

void begin_turns(PageSource* source) {
    source->last_turn_end = milliseconds_now();
    source->next_reading_turn = source->last_turn_end + shortest_reading;
}

static bool is_left(PageSource* source) { return source->page && source->browser->context != source->page; }

// A load that is left still has turns when the page's own code has caught the page_left that was to unwind
// it, and that code may run for as long as it likes: the page that the user went on to is read in the turn.
static void leave(PageSource* source) {
    read_unread_page(source->browser);
    throw_value(page_left);
}

// What the windows do in their turn is no part of the load, and waits for nothing but itself.
static void take_turn(PageSource* source) {
    const int start = processor_milliseconds_now();
    with_value(turn_while_waiting, nullptr, [=] { yield_during_load(source->browser); });
    if (is_left(source)) leave(source);
    if (source->is_stopped) throw_value(reading_stopped);
    const int cost = processor_milliseconds_now() - start;
    source->last_turn_end = milliseconds_now();
    source->next_reading_turn = source->last_turn_end + std::max(shortest_reading, reading_per_turn * cost);
}

static void turn_while_reading(PageSource* source) {
    if (source == source_with_turns && milliseconds_now() - source->next_reading_turn >= 0) take_turn(source);
}

void turn_while_network_waits() {
    PageSource* source = source_with_turns;
    if (source && milliseconds_now() - source->last_turn_end >= shortest_reading) take_turn(source);
}

static void init(PageSource* self, Browser* browser, BrowserContext* page) {
    self->browser = browser;
    self->page = page;
    self->limit = std::max(page_size_limit.get(), 0);
    begin_turns(self);
}

void read_through(PageSource* source, InputPort* opened, Text* name) { source->HttpForm::init(opened, name); }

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
    if (is_left(self)) throw_value(page_left);
    return is_at_limit(self) ? end_of_input : noting_a_short_reply(self, self->in->PeekCh());
}

// Only the characters that came count: a reader may ask again at the end.
static int read_character(PageSource* self) {
    if (is_left(self)) throw_value(page_left);
    if (is_at_limit(self)) return end_of_input;
    const int character = self->in->ReadCh();
    if (character != end_of_input) ++self->received;
    noting_a_short_reply(self, character);
    if (character != end_of_input && ++self->characters_read % characters_between_clock_readings == 0)
        turn_while_reading(self);
    return self->UpdatePosition(character);
}

static Text* amount_of_characters(int count) {
    constexpr int megabyte = 1 << 20;
    return count % megabyte == 0 ? format_text("~d MB", count / megabyte)
                                 : format_text("~d characters", count);
}

Text* why_cut(PageSource* source) {
    if (source->characters_read < source->limit)
        return format_text("for the server sent ~d of the ~d characters that it announced",
                           source->characters_read, source->ContentLength());
    return format_text("for it is longer than ~a", amount_of_characters(source->limit));
}

Array<Text*>* read_whole_with_turns(Browser* browser, File* file) {
    const auto open = [=] { return std::pair{file->read_open(), static_cast<Text*>(nullptr)}; };
    const auto read = [](PageSource* source) { return read_pieces_to_end(source, INT_MAX); };
    return read_with_turns(browser, "page", open, read, Stopping::by_the_user);
}

// The sources of the pages being read, innermost first. In static data, which the collector sees.
static List* loads_under_way;

void as_load_under_way(PageSource* source, Proc<void()>* body) {
    List* outer = loads_under_way;
    loads_under_way = cons(source, outer);
    try_finally([=] { (*body)(); }, [=] { loads_under_way = outer; });
}

// A page's port is a form over the connection, or over a form over it.
static NetworkPort* connection_of(InputPort* port) {
    for (int depth = 0; port && depth < 4; ++depth) {
        if (auto* connection = try_cast<NetworkPort>(port)) return connection;
        auto* form = try_cast<HttpForm>(port);
        port = form ? form->in : nullptr;
    }
    return nullptr;
}

// The descriptor stays open until the reader closes its port, so that no other file can take its number
// while the reader still waits on it.
static void hang_up(PageSource* source) {
    if (!source->in) return;
    if (NetworkPort* connection = connection_of(source->in); connection && connection->handle != no_handle)
        shutdown(connection->handle, SHUT_RDWR);
}

void hang_up_left_loads(Browser* browser) {
    for (Any entry : each(loads_under_way)) {
        auto* source = entry.as<PageSource*>();
        if (source->browser == browser && is_left(source)) hang_up(source);
    }
}

// Only a read that no page owns, such as that of Save As, and whose window has told the user so. It may wait
// under a load that began in its turn, in another browser say, which has the turns until it ends: then the
// read unwinds only when its turn comes back, and hangs up meanwhile, and its window says at once that it
// stopped, as it says once the read has unwound.
static bool stop_reading_in(View* window) {
    for (PageSource* source = source_with_turns; source; source = source->outer) {
        if (source->page || !source->is_stoppable || !source->browser || source->browser->view != window)
            continue;
        source->is_stopped = true;
        if (source != source_with_turns) {
            hang_up(source);
            source->browser->set_status_field(make_text(read_stopped_notice));
        }
        return true;
    }
    return false;
}

void declare_page_source() {
    Class<"PageSource", PageSource, HttpForm>()
        .field("browser", &PageSource::browser)
        .field("page", &PageSource::page)
        .field("outer", &PageSource::outer)
        .field("characters-read", &PageSource::characters_read)
        .field("limit", &PageSource::limit)
        .field("last-turn-end", &PageSource::last_turn_end)
        .field("next-reading-turn", &PageSource::next_reading_turn)
        .bit("cut?", BIT(is_cut))
        .bit("stoppable?", BIT(is_stoppable))
        .bit("stopped?", BIT(is_stopped))
        .init<init>()
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh");
    define_variable(page_size_limit, "page-size-limit", 16 << 20);
    page_left = make_in<Exception>(permanent_area, "page-left"_sym);
    reading_stopped = make_in<Exception>(permanent_area, "reading-stopped"_sym);
    stop_waiting_in = stop_reading_in;
}

}  // namespace vorn
