#include "platform/x11/selection.h"

#include <algorithm>
#include <map>

#include "platform/encoding.h"

namespace platform {
namespace {

constexpr std::size_t piece_size = 128 << 10;
constexpr std::size_t incoming_limit = 32 << 20;
constexpr Instant patience = 2000;            // for each answer of another program
constexpr Instant transfer_patience = 10000;  // for a whole transfer in pieces

struct Ownership {
    std::string text;
    Time since;
};

struct Transfer {
    Atom type;
    std::string bytes;
    std::size_t sent;
    Instant deadline;
};

struct Selections {
    std::map<Atom, Ownership> owned;
    std::map<std::pair<XID, Atom>, Transfer> transfers;  // by the property that they go into
};

Selections& selections() {
    static Selections& instance = *new Selections;
    return instance;
}

bool is_utf8(Atom type) { return type == atom("UTF8_STRING") || type == atom("text/plain;charset=utf-8"); }

void send_bytes(XID requestor, Atom property, Atom type, std::string bytes) {
    if (bytes.size() <= piece_size) return write_bytes(requestor, property, type, bytes);
    std::erase_if(selections().transfers, [](const auto& entry) { return entry.second.deadline < now(); });
    XSelectInput(display(), requestor, PropertyChangeMask);
    write_words(requestor, property, atom("INCR"), {bytes.size()});
    selections().transfers[{requestor, property}] = {type, std::move(bytes), 0, now() + transfer_patience};
}

bool send_next_piece(const XPropertyEvent& change) {
    auto entry = selections().transfers.find({change.window, change.atom});
    if (entry == selections().transfers.end() || change.state != PropertyDelete) return false;
    Transfer& transfer = entry->second;
    std::string_view piece = std::string_view(transfer.bytes).substr(transfer.sent, piece_size);
    write_bytes(change.window, change.atom, transfer.type, piece);
    transfer.sent += piece.size();
    if (piece.empty()) selections().transfers.erase(entry);
    return true;
}

bool convert(const XSelectionRequestEvent& request, Atom property) {
    auto owned = selections().owned.find(request.selection);
    if (owned == selections().owned.end()) return false;
    const auto& [text, since] = owned->second;
    std::vector<Atom> targets = text_targets();
    if (request.target == atom("TARGETS")) {
        targets.insert(targets.end(), {atom("TARGETS"), atom("TIMESTAMP")});
        write_words(request.requestor, property, XA_ATOM, targets);
    } else if (request.target == atom("TIMESTAMP")) {
        write_words(request.requestor, property, XA_INTEGER, {since});
    } else if (best_text_target({request.target})) {
        send_bytes(request.requestor, property, request.target,
                   is_utf8(request.target) ? to_utf8(text) : text);
    } else {
        return false;
    }
    return true;
}

void serve(const XSelectionRequestEvent& request) {
    Atom property = request.property ? request.property : request.target;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = convert(request, property) ? property : None;
    XSendEvent(display(), request.requestor, False, NoEventMask, &reply);
}

std::optional<Property> take_property(Atom name) {
    auto property = read_property(messenger_window(), name, incoming_limit);
    XDeleteProperty(display(), messenger_window(), name);
    return property;
}

bool wait_for_new_value(Atom name, Instant deadline) {
    XID messenger = messenger_window();
    return wait_for_event(deadline,
                          [&](const XEvent& event) {
                              return event.type == PropertyNotify && event.xproperty.window == messenger &&
                                     event.xproperty.atom == name &&
                                     event.xproperty.state == PropertyNewValue;
                          })
        .has_value();
}

std::optional<Property> receive_pieces(Atom name) {
    Property whole;
    Instant deadline = now() + transfer_patience;
    while (now() < deadline && wait_for_new_value(name, now() + patience)) {
        auto piece = take_property(name);
        if (!piece || whole.bytes.size() + piece->bytes.size() > incoming_limit) break;
        if (piece->bytes.empty()) return whole;
        whole.type = piece->type;
        whole.bytes += piece->bytes;
    }
    return std::nullopt;
}

std::optional<Property> request(Atom selection, Atom target, Time time) {
    auto is_reply = [&](const XEvent& event) {
        return event.type == SelectionNotify && event.xselection.selection == selection &&
               event.xselection.target == target;
    };
    while (wait_for_event(no_waiting, is_reply)) continue;  // came too late for an earlier request

    Atom name = atom("VORN_SELECTION");
    XConvertSelection(display(), selection, target, name, messenger_window(), time);
    auto reply = wait_for_event(now() + patience, is_reply);
    if (!reply || reply->xselection.property == None) return std::nullopt;

    while (wait_for_new_value(name, no_waiting)) continue;  // the answer itself, not a first piece
    auto property = take_property(name);
    return property && property->type == atom("INCR") ? receive_pieces(name) : property;
}

}  // namespace

std::vector<Atom> text_targets() {
    return {atom("UTF8_STRING"), atom("text/plain;charset=utf-8"), XA_STRING, atom("text/plain")};
}

Atom best_text_target(const std::vector<Atom>& offered) {
    std::vector<Atom> known = text_targets();
    auto best = std::ranges::find_first_of(known, offered);
    return best != known.end() ? *best : None;
}

void own_selection(Atom selection, std::string text) {
    Time time = server_time();
    selections().owned[selection] = {std::move(text), time};
    XSetSelectionOwner(display(), selection, messenger_window(), time);
    XSync(display(), False);
}

const std::string* owned_text(Atom selection) {
    auto owned = selections().owned.find(selection);
    if (owned == selections().owned.end()) return nullptr;
    if (XGetSelectionOwner(display(), selection) == messenger_window()) return &owned->second.text;
    selections().owned.erase(owned);
    return nullptr;
}

std::vector<Atom> selection_targets(Atom selection) {
    return request(selection, atom("TARGETS"), CurrentTime).value_or(Property{}).words;
}

std::optional<std::string> read_selection_text(Atom selection, Atom target, Time time) {
    auto property = request(selection, target, time);
    if (!property) return std::nullopt;
    return property->type == XA_STRING ? std::move(property->bytes) : from_utf8(property->bytes);
}

bool handle_selection_event(const XEvent& event) {
    if (event.type == PropertyNotify) return send_next_piece(event.xproperty);
    if (event.type != SelectionRequest) return false;
    serve(event.xselectionrequest);
    return true;
}

}  // namespace platform
