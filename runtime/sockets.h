// TCP over IPv4. Time limits are in milliseconds. Making a socket answers -1 on failure; using one raises.
#pragma once

#include "runtime/array.h"

namespace vorn {

int host_get_socket(Text* host, int port, int timeout);                // keeps trying until the time is up
int connect_socket(Text* host, int port, int timeout, Text*& reason);  // the same, and why it failed
int host_server_get_service(int port);                                 // bound, but not listening yet
int host_server_wait_for_connection(int socket, int backlog);
int host_close_socket(int socket);

// Every wait for more input is limited by the time-out.
int host_recv(int socket, Text* into, int start, int count, int timeout);  // 0 once the peer has closed
int host_recv_block(int socket, Text* into, int start, int count, int timeout);
int host_send(int socket, Text* from, int start, int count);

Text* HGetPeerName(int socket);

}  // namespace vorn
