// For tests of files, sockets and ports.
#pragma once

#include <netinet/in.h>

#include <string>

#include "kernel/printer.h"
#include "kernel/string_buffer.h"

namespace vorn {

inline std::string every_byte() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

inline std::string remaining_bytes(InputPort* port) {
    std::string content;
    while (port->PeekCh() != end_of_input) content += static_cast<char>(port->ReadCh());
    return content;
}

inline std::string printed(Any value) {
    return std::string(build_text([&](StringBuffer* buffer) { print(value, buffer->output); })->view());
}

// The port that the host chose for a socket bound to port 0.
inline int port_number_of(int socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

}  // namespace vorn
