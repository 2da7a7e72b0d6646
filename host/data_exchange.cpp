// The clipboard, and drag and drop. Only text leaves the process: a dragged object stays here, and a target
// in one of our own windows is merely told that there is one.
#include "host/application.h"
#include "host/host_window.h"
#include "platform/clipboard.h"
#include "platform/drag.h"

namespace vorn {

// The number of the "Vorn Internal Pointer Clipboard Format": the first that is not a standard one.
constexpr int internal_pointer_format = 0xC000;

static DataSource* dragged_object = nullptr;

static std::string_view until_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

static Text* incoming_text(std::optional<std::string> text) {
    if (!text) return nullptr;
    std::erase(*text, '\r');
    return make_text(until_nul(*text));
}

static platform::DragOffer offer_of(RootFrame* frame) {
    if (!frame) return {.has_text = platform::clipboard_has_text()};
    CHostWindow* record = CHostWindow::of(frame);
    return record ? platform::drag_offer(record->id()).value_or(platform::DragOffer{})
                  : platform::DragOffer{};
}

int HQueryClipboardFormat(Type* type) { return type == type_of<Text*>() && platform::clipboard_has_text(); }
Text* HGetClipboardText() { return incoming_text(platform::clipboard_text()); }

void HSetClipboardText(Text* text) {
    if (text) platform::set_clipboard_text(until_nul(text->view()));
}

Text* HGetTextData(RootFrame* frame) {
    if (!frame) return HGetClipboardText();
    CHostWindow* record = CHostWindow::of(frame);
    return record ? incoming_text(platform::dragged_text(record->id())) : nullptr;
}

DataSource* HGetVornData(RootFrame* frame) {
    return frame && offer_of(frame).has_object ? dragged_object : nullptr;
}

HDataSourceFormats* HGetDatasourceTypes(RootFrame* frame) {
    const platform::DragOffer offer = offer_of(frame);
    HDataSourceFormats* formats = nullptr;
    const auto push = [&](int format) {
        auto* cell = make<HDataSourceFormats>();
        cell->format = format;
        cell->next = std::exchange(formats, cell);
    };
    if (offer.has_object) push(internal_pointer_format);
    if (offer.has_text) push(CF_TEXT);
    if (offer.has_files) push(CF_HDROP);
    return formats;
}

static platform::Drag* start_drag(int effects, DataSource* source, Text* text) {
    std::optional<std::string> offered;
    if (text) offered = until_nul(text->view());
    return new platform::Drag(effects & drop_effect_any, source, std::move(offered));
}

int HDoDragDrop(RootFrame*, int effects, DataSource* source, Text* text) {
    return with_value(dragged_object, source, [&] {
        return run_modal(start_drag(effects, source, text),
                         [](const platform::Drag& drag) { return static_cast<int>(drag.effect()); });
    });
}

void declare_data_exchange() {
    define<HQueryClipboardFormat>("HQueryClipboardFormat");
    define<HSetClipboardText>("HSetClipboardText");
    define<HGetClipboardText>("HGetClipboardText");
    define<HGetTextData>("HGetTextData");
    define<HGetVornData>("HGetVornData");
    define<HGetDatasourceTypes>("HGetDatasourceTypes");
    define<HDoDragDrop>("HDoDragDrop");
}

}  // namespace vorn
