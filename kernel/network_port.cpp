#include "kernel/network_port.h"

#include <algorithm>

#include "kernel/port_buffering.h"
#include "runtime/runtime.h"
#include "runtime/sockets.h"

namespace vorn {

constexpr int default_client_timeout = 10'000;
constexpr int default_server_timeout = 1'000;
constexpr int default_queue_size = 10;

static int send_out(NetworkPort* self, Text* from, int start, int count) {
    return host_send(self->handle, from, start, count, self->peer);
}

using SocketOutput = BufferedOutput<NetworkPort, send_out>;

static void init(NetworkPort* self, int socket, int timeout, Key<int> bufsize, Key<int> server) {
    self->content_length = 0;
    self->body_left = -1;
    self->content_type = nullptr;
    self->charset = nullptr;
    self->timeout = timeout;
    self->server = server.value();
    self->peer = host_peer_name(socket);
    SocketOutput::allocate_buffer(self, buffer_size(bufsize));
    self->InitializeIn.of<FileInputPort>(socket, buffer_size(bufsize));
}

// A peer that has gone makes the flush fail every time, and must not leave the socket open for good.
static int close(NetworkPort* self) {
    int result = 0;
    try_finally([&] { self->out->Flush(); }, [&] { result = host_close_socket(give_up_handle(self)); });
    return result;
}

// A turn that the windows take while the port waits may give the wait up, when the user has left the page
// whose code reads here. Nothing reads on from the middle of a cut read, and nobody is left to close the
// connection, so it goes at once: else each page left during a load would keep one for good. An error of the
// connection itself leaves the port to its caller, as ever.
template <class Receive>
static int receiving(NetworkPort* self, const Receive& receive) {
    return try_catch(receive, [=](Any thrown) -> int {
        if (!is_error(thrown)) {
            self->out_ptr = 0;
            host_close_socket(give_up_handle(self));
        }
        throw_value(thrown);
    });
}

void end_body_at_content_length(NetworkPort* port) {
    if (port->content_length <= 0) return;
    const int buffered = std::min(port->in_len - port->in_ptr, port->content_length);
    port->in_len = port->in_ptr + buffered;
    port->body_left = port->content_length - buffered;
}

// Asks for no more than the body has left, and answers no characters once it has come whole.
template <class Receive>
static int receiving_body(NetworkPort* self, int count, const Receive& receive) {
    if (self->body_left == 0) return 0;
    const int received = receiving(
        self, [&] { return receive(self->body_left < 0 ? count : std::min(count, self->body_left)); });
    if (self->body_left > 0) self->body_left -= received;
    return received;
}

static void refill(NetworkPort* self) {
    refill_buffer(self, [=](Text* into, int start, int count) {
        return receiving_body(self, count, [&](int wanted) {
            return host_recv(self->handle, into, start, wanted, self->timeout, self->peer);
        });
    });
}

static int read_text(NetworkPort* self, Text* text, int wanted) {
    return read_past_buffer(
        self, text, wanted, "Bad parameters to NetworkPort.ReadText", [=](Text* into, int start, int count) {
            return receiving_body(self, count, [&](int wanted) {
                return host_recv_block(self->handle, into, start, wanted, self->timeout, self->peer);
            });
        });
}

static int content_length(NetworkPort* self) { return self->content_length; }

static Text* get_peer_name(NetworkPort* self) {
    if (!self->server) fail("Can't get peer of non-server port");
    return HGetPeerName(self->handle);
}

NetworkPort* connect_to_host_body(Text* host, int port, Key<int, "timeout"> timeout) {
    const int limit = timeout.value_or(default_client_timeout);
    Text* reason = nullptr;
    const int socket = connect_socket(host, port, limit, reason);
    if (socket == no_handle) fail("Network connect failed on ", host, ": ", reason);
    return make<NetworkPort>(socket, limit);
}

NetworkPort* server_wait_for_connection_body(int socket, Key<int, "queue-size"> queue_size,
                                             Key<int, "timeout"> timeout) {
    const int client = host_server_wait_for_connection(socket, queue_size.value_or(default_queue_size));
    if (client == no_handle) fail("Network accept failed on port");
    return make<NetworkPort>(client, timeout.value_or(default_server_timeout), "server?"_key = true);
}

void declare_network_port() {
    Class<"NetworkPort", NetworkPort, FileInputPort>(BA_PUBLIC)
        .base(&NetworkPort::out)
        .field("content-length", &NetworkPort::content_length)
        .field("body-left", &NetworkPort::body_left)
        .field("charset", &NetworkPort::charset)
        .field("out-buffer", &NetworkPort::out_buffer)
        .field("out-len", &NetworkPort::out_len)
        .field("out-ptr", &NetworkPort::out_ptr)
        .field("timeout", &NetworkPort::timeout)
        .bit("server?", BIT(server))
        .field("peer", &NetworkPort::peer)
        .init<init>()
        .override<close>("Close", BA_PUBLIC)
        .override<read_text>("ReadText", BA_PUBLIC)
        .override<content_length>("ContentLength", BA_PUBLIC)
        .override<refill>("Refill")
        .override<SocketOutput::write_character>("WriteCh", BA_PUBLIC)
        .override<SocketOutput::write_text>("WriteText", BA_PUBLIC)
        .override<SocketOutput::write_slice>("WriteSlice", BA_PUBLIC)
        .override<SocketOutput::flush>("Flush", BA_PUBLIC)
        .method<&NetworkPort::get_peer_name, get_peer_name>("get-peer-name", BA_PUBLIC);

    define(connect_to_host, "connect-to-host", BA_PUBLIC);
    define(server_wait_for_connection, "server-wait-for-connection", BA_PUBLIC);
}

}  // namespace vorn
