// A TCP connection: an input port that is also an output port.
#pragma once

#include "kernel/file_port.h"

namespace vorn {

struct NetworkPort : FileInputPort {
    int content_length;  // as an HTTP response announced it
    int body_left;       // what the announced length leaves to receive, or -1 when none was announced
    Symbol* charset;     // as an HTTP response's Content-Type named it, in its own case; null if it did not
    Text* out_buffer;
    int out_len;
    int out_ptr;
    int timeout;  // the longest wait for input, in milliseconds
    bool server : 1;
    int : 0;
    Text* peer;  // whom it is connected to, for the messages of its failures
    Base<OutputPort> out;

    INIT(int socket, int timeout, Key<int, "bufsize">, Key<int, "server?">);
    METHOD(get_peer_name, Text*());
};

// The body of a response ends at the length that its head announced, if it announced one: the server may
// keep the connection open after it.
void end_body_at_content_length(NetworkPort* port);

PROCEDURE(connect_to_host, NetworkPort*(Text* host, int port, Key<int, "timeout">));
PROCEDURE(server_wait_for_connection, NetworkPort*(int socket, Key<int, "queue-size">, Key<int, "timeout">));

}  // namespace vorn
