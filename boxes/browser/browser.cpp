#include "boxes/browser/browser.h"

#include <algorithm>

#include "boxes/browser/page_source.h"
#include "boxes/core/defaults.h"
#include "boxes/core/scroll_box.h"
#include "boxes/core/view.h"
#include "boxes/documents/document.h"
#include "boxes/documents/document_types.h"
#include "boxes/documents/text_forms.h"
#include "boxes/text/raster_box.h"
#include "boxes/tools/error_dialog.h"
#include "boxes/tools/source_viewer.h"
#include "elaborate/reader/form.h"
#include "elaborate/scopes/env.h"
#include "gui/color.h"
#include "host/primitives.h"
#include "host/timers.h"
#include "kernel/access.h"
#include "kernel/contexts.h"
#include "kernel/error_reporting.h"
#include "kernel/format.h"
#include "kernel/http_file.h"
#include "kernel/invoke.h"
#include "kernel/printer.h"
#include "kernel/symbols.h"
#include "kernel/url.h"
#include "runtime/collector.h"
#include "runtime/errors.h"

namespace vorn {

// Told of each page that leaves the history. It has nothing to do: the collector takes the page.
PROCEDURE(zero_out_browser_context, void(BrowserContext* context));
void zero_out_browser_context_body(BrowserContext*) {}

static constexpr int history_length = 10;

static void init_context(BrowserContext* self, Graphic* graphic, Key<File*> file) {
    self->initial_file = file.value();
    if (self->initial_file) self->wdir = self->initial_file->make_anchor();
    self->package = make<Package>(vorn_env);
    self->document = get_the_document();
    self->graphic = graphic;
}

static void init(Browser* self, Rest rest) {
    self->set_property("browser"_key = self, "background"_key = FAllocColor(61440, 61440, 61440));
    self->Frame::init(rest);
    self->hindex = -1;
    self->history = new_array<BrowserContext*>(history_length);
    self->k = self->append_object(obj_to_graphic(""_text));
    self->default_document_type = type_of<DefaultDocument*>();
}

// What the frame shows

static void show(Browser* self, Graphic* graphic) {
    if (self->k) self->remove_object(std::exchange(self->k, nullptr));
    self->k = self->append_object(graphic);
}

static void set_graphic(Browser* self, Graphic* graphic) {
    show(self, graphic);
    self->set_location_field(""_text);
    self->add_to_history(self->context);
}

static void set_document(Browser* self, Document* document) {
    set_the_document(document);
    self->cdoc = self->context->document = document;
    show(self, document->get_top_level_graphic());
    self->k->set_property("font-size"_key = default_font_size);
    self->context->graphic = self->k;  // already now, in case the user leaves before the page is complete
}

static Any install_context(Browser* self, BrowserContext* context) {
    self->context = context;
    set_the_document(context->document);
    set_working_directory(context->wdir);
    the_current_context()->package = context->package;
    self->cdoc = context->document;
    show(self, context->graphic);
    self->set_location_field(format_text("~a", context->initial_file));
    self->add_to_history(context);
    return nullptr;
}

// Loading

static Opened<Form> open_under_watch_cursor(Browser* self, File* file) {
    RootFrame* window = try_cast<RootFrame>(self->view);
    HSetWatchCursor(window);
    return try_finally([=] { return vorn_open_with_origin(file); }, [=] { HSetNormalCursor(window); });
}

static void begin_page(Browser* self, File* file, bool replaces_entry) {
    output(file);
    self->context = make<BrowserContext>(self->k, "file"_key = file);
    self->set_document(compiler_runtime_new(self->default_document_type, vorn_env, nullptr).as<Document*>());
    self->set_location_field(format_text("~a", file));
    if (replaces_entry && self->hindex >= 0)
        self->history->at(self->hindex) = self->context;
    else
        self->add_to_history(self->context);
}

static Text* where_cut(PageSource* source) {
    return format_text("The page is cut short here, ~a.", why_cut(source));
}

static void say_where_cut(Document* document, PageSource* source) {
    document->add_elaborated_form(para_sep_token);
    document->add_elaborated_form(where_cut(source));
}

// The source is made before the file is opened, for the turns while it opens, and a failed load can still
// tell from it whether the page was cut.
static void read_page(Browser* self, BrowserContext* page, int scroll_position, PageSource* source) {
    const Opened<Form> opened = open_under_watch_cursor(self, page->initial_file);
    const auto read = [&] {
        read_through(source, opened.stream, opened.stream->source);
        // Or a server could redirect to a trusted page, and then supply the files which that page includes.
        page->wdir = opened.origin->make_anchor();
        document_graphic(opened.origin, source, self);
    };
    try_finally(read, [&] { opened.stream->Close(); });

    if (self->context != page) return;
    if (source->is_cut) say_where_cut(self->cdoc, source);
    self->cdoc->finished_document(scroll_position);
    page->graphic = self->k;
}

// A page that fails once it has been cut most likely fails for want of its end, say at a form that nothing
// closes any more, and the error blames the page: so the notice says that it was cut. It gives the error's
// message too, which with the debugger off no dialog shows.
static Graphic* failure_notice(PageSource* source = nullptr, Text* message = nullptr) {
    Text* title = "Page had an error"_text;
    const bool is_cut = source && source->is_cut;
    Any notice;
    if (message && is_cut)
        notice = big_expander(title, br("psep"_key = 0), message, br("psep"_key = 0), where_cut(source));
    else if (message)
        notice = big_expander(title, br("psep"_key = 0), message);
    else if (is_cut)
        notice = big_expander(title, br("psep"_key = 0), where_cut(source));
    else
        notice = big_expander(title);
    return make<ScrollBox>(notice.as<Graphic*>());
}

// Done in a frame of its own, which is then cleared: a copy of what it drops, left in the frame of the load,
// would keep the whole page.
[[gnu::noinline]] static void drop_document(Browser* self, BrowserContext* page, bool is_shown) {
    page->document = nullptr;
    page->graphic = nullptr;
    if (!is_shown) return;
    self->cdoc = nullptr;
    set_the_document(nullptr);
    if (self->k) self->remove_object(std::exchange(self->k, nullptr));
}

// What a page made before memory ran out would hold on to it for as long as the page stayed in the history,
// and the notice needs room: so the page keeps an empty document of its kind, and the rest is collected. A
// word that the load's callers still keep may hold some of it until the load has returned, so the empty
// document and the notice are made in the room held back for reporting the failure.
static void forget_document(Browser* self, BrowserContext* page) {
    const bool is_shown = self->context == page;
    drop_document(self, page, is_shown);
    clear_dead_stack();
    gc();
    lend_host_reserve();
    page->document = compiler_runtime_new(self->default_document_type, vorn_env, nullptr).as<Document*>();
    if (is_shown) {
        self->cdoc = page->document;
        set_the_document(page->document);
    }
}

static void show_failure(Browser* self, BrowserContext* page, PageSource* source, Text* message) {
    page->graphic = failure_notice(source, message);
    if (self->context == page) show(self, page->graphic);
}

enum class NextLoad { none, reload, unread_page };

// Answers what the load leaves to do: Reload may have cut it short, or the user gone on to a new page.
static NextLoad load_current_page(Browser* self, int scroll_position) {
    BrowserContext* page = self->context;
    const bool was_loading = self->loading;
    self->loading = true;
    Any thrown;
    auto* source = make<PageSource>(self, page);
    const auto read = [&] {
        as_load_under_way(source, closure([&] {
                              with_turns(source, [&] { read_page(self, page, scroll_position, source); });
                          }));
    };
    const bool is_complete = run_protected(read, thrown);
    self->loading = was_loading;
    the_current_context()->error_handler = nullptr;

    if (self->context != page) page->graphic = nullptr;  // left unfinished: going back to it reads it again
    if (self->unread_page && self->unread_page == self->context) return NextLoad::unread_page;
    if (is_complete || thrown == page_left) return NextLoad::none;
    if (thrown == reload_exception) return NextLoad::reload;
    if (!thrown.is<Exception*>()) throw_value(thrown);
    if (is_out_of_memory(thrown)) forget_document(self, page);
    show_failure(self, page, source, message_of_error(thrown));
    show_unreported_error(thrown);
    return NextLoad::none;
}

// A page that failed has a document, but does not show it.
static int visible_scroll_position(Browser* self) {
    return self->cdoc && self->cdoc->top_level == self->k ? self->cdoc->get_vertical_scroll_position() : 0;
}

static void read_pages(Browser* self, int scroll_position) {
    for (NextLoad next; (next = load_current_page(self, scroll_position)) != NextLoad::none;) {
        if (next == NextLoad::reload) {
            begin_page(self, self->context->initial_file, true);
        } else {
            self->unread_page = nullptr;
            scroll_position = 0;
        }
    }
}

// A page begun while a page of this browser is being read, in a turn of its load or by its code, is read
// once that load has unwound: so a load that the user leaves closes its connection at once, rather than when
// the newest load ends. What reads for Save As or a search is left by nothing, and a page begun in its turn
// is read there and then; the loads that it holds up, which the user has left, hang up at once.
static void load(Browser* self, File* file, bool replaces_entry, int scroll_position) {
    begin_page(self, file, replaces_entry);
    if (is_reading_page_of(self)) {
        self->unread_page = self->context;
        throw_value(page_left);
    }
    hang_up_left_loads(self);
    read_pages(self, scroll_position);
}

void read_unread_page(Browser* browser) {
    if (!browser->unread_page || browser->unread_page != browser->context) return;
    browser->unread_page = nullptr;
    read_pages(browser, 0);
}

// The browser's pages and windows belong to the windows' thread, which asks any question that a load needs,
// such as whether a server's code may run: so a load that another thread asks for is made there, while the
// thread waits for it.
static void load_file(Browser* self, File* file, Key<int> is_reload) {
    if (!is_windows_thread())
        return on_windows_thread([=] { self->load_file(file, "reload?"_key = is_reload.value()); });
    load(self, file, is_reload.value(), is_reload.value() ? visible_scroll_position(self) : 0);
}

static void load_file_from_anchor(Browser* self, Text* target) {
    if (!is_windows_thread()) return on_windows_thread([=] { self->load_file_from_anchor(target); });
    check_address_length(target);
    const std::string_view whole = target->view();
    const std::size_t hash = whole.find('#');
    if (hash != 0)
        self->load_file(self->cdoc->complete_anchor(self->context->wdir, make_text(whole.substr(0, hash))));
    if (hash != std::string_view::npos) self->cdoc->scroll_to(to_symbol(whole.substr(hash + 1)));
}

static void reload(Browser* self) {
    if (!is_windows_thread()) return on_windows_thread([=] { self->reload(); });
    if (!self->context) return;
    if (is_reading_page_of(self)) throw_value(reload_exception);
    self->load_file(self->context->initial_file, "reload?"_key = true);
}

// The history

static void add_to_history(Browser* self, BrowserContext* context) {
    Array<BrowserContext*>* history = self->history;
    if (self->hindex >= 0 && history->at(self->hindex) == context) return;

    if (self->hindex == history->length - 1)
        std::rotate(history->begin(), history->begin() + 1, history->end());
    else
        ++self->hindex;
    for (int i = self->hindex; i < history->length; ++i)
        zero_out_browser_context(std::exchange(history->at(i), nullptr));
    history->at(self->hindex) = context;
}

// A page that was left before it was complete would not show what its location names, and is read again.
static File* go_to_entry(Browser* self, int index) {
    if (index < 0 || index >= self->history->length || !self->history->at(index)) return nullptr;
    self->hindex = index;
    BrowserContext* entry = self->history->at(index);
    if (entry->graphic)
        self->install_context(entry);
    else
        load(self, entry->initial_file, true, 0);
    return entry->initial_file;
}

static File* forward(Browser* self) {
    if (!is_windows_thread()) return on_windows_thread([=] { return self->forward(); });
    return go_to_entry(self, self->hindex + 1);
}

static File* back(Browser* self) {
    if (!is_windows_thread()) return on_windows_thread([=] { return self->back(); });
    return go_to_entry(self, self->hindex - 1);
}

static void view_source(Browser* self) {
    if (!is_windows_thread()) return on_windows_thread([=] { self->view_source(); });
    if (self->context) show_source_file(self->context->initial_file);
}

static Graphic* adorned_browser(Browser* self) { return self; }

// A page that cannot be laid out or drawn
//
// A page is code from anywhere, and the browser must outlive it. Its error has been reported as it was
// raised, or waits to be. A page that gives way does so for good, to a notice, here and in the history, so
// that it does not fail again at every repaint.

static void give_up_page(Browser* self, Graphic* page) {
    Graphic* notice = failure_notice();
    for (BrowserContext* entry : *self->history)
        if (entry && entry->graphic == page) entry->graphic = notice;
    if (self->context && self->context->graphic == page) self->context->graphic = notice;
    if (self->k == page) show(self, notice);
}

// Has the error reported, if that has not happened as it was raised.
template <class Pass, class Recovery>
static void containing_page_failure(const Pass& pass, const Recovery& recover) {
    Any thrown;
    if (run_protected(pass, thrown)) return;
    if (!thrown.is<Exception*>() || thrown == reload_exception) throw_value(thrown);
    recover();
    show_unreported_error(thrown);
}

// The passes of layout give up the page at once, for they must lay out something.
template <class Pass, class Retry>
static void laying_out_page(Browser* self, const Pass& pass, const Retry& retry) {
    Graphic* page = self->k;
    containing_page_failure(pass, [=] {
        give_up_page(self, page);
        retry();
    });
}

static void request_width(Browser* self) {
    const auto pass = [=] { self->rectangular_request_width.of<Frame>(); };
    laying_out_page(self, pass, pass);
}

static void set_width(Browser* self, int width) {
    const auto pass = [=] { self->rectangular_set_width.of<Frame>(width); };
    laying_out_page(self, pass, [=] {
        self->rectangular_request_width.of<Frame>();
        pass();
    });
}

static void stretch_vertical(Browser* self, int extra_height) {
    const auto pass = [=] { self->rectangular_stretch_vertical.of<Frame>(extra_height); };
    laying_out_page(self, pass, [=] {
        self->rectangular_request_width.of<Frame>();
        self->rectangular_set_width.of<Frame>(self->width);
        pass();
    });
}

static void lay_out_descendants(Browser* self) {
    const auto pass = [=] { self->do_descendant_layout.of<Frame>(); };
    laying_out_page(self, pass, pass);
}

// A drawing can fail on a passing state of the page, which therefore gets another try, quietly: should it
// fail again, the user has heard the story already, and the page gives way. The notice is drawn once it has
// been laid out, at the repaint that its arrival asks for.
static void repaint(Browser* self, FRect* damage, GraphicContext* gc) {
    Graphic* page = self->k;
    const auto paint = [=] { self->repaint.of<Frame>(damage, gc); };
    if (self->failed_to_draw == page) {
        self->failed_to_draw = nullptr;
        if (!try_quietly(closure(paint))) give_up_page(self, page);
        return;
    }
    containing_page_failure(paint, [=] { self->failed_to_draw = page; });
}

void declare_browser() {
    Class<"BrowserContext", BrowserContext>()
        .field("graphic", &BrowserContext::graphic)
        .field("initial-file", &BrowserContext::initial_file)
        .field("wdir", &BrowserContext::wdir)
        .field("package", &BrowserContext::package)
        .field("document", &BrowserContext::document)
        .init<init_context>();

    Class<"Browser", Browser, Frame>()
        .base(&Browser::events)
        .field("view", &Browser::view)
        .field("context", &Browser::context)
        .field("history", &Browser::history)
        .field("hindex", &Browser::hindex)
        .field("k", &Browser::k)
        .field("cdoc", &Browser::cdoc)
        .field("default-document-type", &Browser::default_document_type)
        .field("failed-to-draw", &Browser::failed_to_draw)
        .field("unread-page", &Browser::unread_page)
        .bit("loading?", BIT(loading))
        .init<init>()
        .method<&Browser::set_location_field, do_nothing>("set-location-field")
        .method<&Browser::set_status_field, do_nothing>("set-status-field")
        .method<&Browser::set_graphic, set_graphic>("set-graphic")
        .method<&Browser::set_document, set_document>("set-document")
        .method<&Browser::load_file, load_file>("load-file")
        .method<&Browser::load_file_from_anchor, load_file_from_anchor>("load-file-from-anchor")
        .method<&Browser::install_context, install_context>("install-context")
        .method<&Browser::add_to_history, add_to_history>("add-to-history")
        .method<&Browser::forward, forward>("forward")
        .method<&Browser::back, back>("back")
        .method<&Browser::reload, reload>("reload")
        .method<&Browser::view_source, view_source>("view-source")
        .method<&Browser::adorned_browser, adorned_browser>("adorned-browser")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .override<stretch_vertical>("rectangular-stretch-vertical")
        .override<lay_out_descendants>("do-descendant-layout")
        .override<repaint>("repaint");

    define(zero_out_browser_context, "zero-out-browser-context");
    define_variable(reload_exception, "reload-exception", make<Exception>(nullptr));
    define_variable(the_browser, "the-browser");
}

}  // namespace vorn
