// TCP over IPv4. Time limits are in milliseconds. Making a socket answers -1 on failure; using one raises.
#pragma once

#include "runtime/array.h"

namespace vorn {

int host_get_socket(Text* host, int port, int timeout);                // keeps trying until the time is up
int connect_socket(Text* host, int port, int timeout, Text*& reason);  // the same, and why it failed
int host_server_get_service(int port);                                 // bound, but not listening yet
int host_server_wait_for_connection(int socket, int backlog);
int host_close_socket(int socket);

// Whom a connected socket is connected to, as "127.0.0.1:8000", or else "socket 5". A connection that the
// peer has reset no longer says, so a port asks as it is made and hands the name to the transfers below for
// the messages of their failures; without it they ask then.
Text* host_peer_name(int socket);

// Every wait for more input is limited by the time-out.
int host_recv(int socket, Text* into, int start, int count, int timeout,
              Text* peer = nullptr);  // 0 at the end
int host_recv_block(int socket, Text* into, int start, int count, int timeout, Text* peer = nullptr);
int host_send(int socket, Text* from, int start, int count, Text* peer = nullptr);

Text* HGetPeerName(int socket);

}  // namespace vorn
