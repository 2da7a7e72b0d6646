#include "runtime/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "runtime/files.h"
#include "runtime/hooks.h"
#include "runtime/host_call.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int max_host_name_length = 255;
constexpr int pause_between_attempts = 20;
constexpr int longest_wait_without_a_turn = 100;

// Even a time-out of 0 asks for one attempt, and an attempt takes a moment.
constexpr int shortest_attempt = 100;

namespace {

class Deadline {
public:
    explicit Deadline(int milliseconds) : end(now() + milliseconds) {}
    int time_left() const { return static_cast<int>(std::max<std::int64_t>(end - now(), 0)); }

private:
    static std::int64_t now() {
        timespec time;
        clock_gettime(CLOCK_MONOTONIC, &time);
        return std::int64_t{time.tv_sec} * 1000 + time.tv_nsec / 1'000'000;
    }

    std::int64_t end;
};

}  // namespace

// A wait of this long at most, or of the whole time left when nobody wants a turn.
static int next_slice(const Deadline& deadline) {
    const int left = deadline.time_left();
    return turn_while_waiting ? std::min(left, longest_wait_without_a_turn) : left;
}

static void pause(const Deadline& deadline) {
    if (turn_while_waiting) turn_while_waiting();
    poll(nullptr, 0, std::min(deadline.time_left(), pause_between_attempts));
}

static int poll_once(pollfd& watched, int timeout) {
    const int ready = uninterrupted([&] { return poll(&watched, 1, timeout); });
    return watched.revents & POLLNVAL ? -1 : ready;
}

// Answers 1 when the socket is ready, 0 when the time is up, and -1 on failure.
static int wait_for(int socket, short event, int timeout) {
    if (socket < 0) return -1;
    const Deadline deadline(timeout);
    pollfd watched{socket, event, 0};
    for (int ready = poll_once(watched, 0);;) {
        if (ready != 0 || deadline.time_left() == 0) return ready;
        if (turn_while_waiting) turn_while_waiting();
        ready = poll_once(watched, next_slice(deadline));
    }
}

static int turn_on(int socket, int level, int option) {
    const int on = 1;
    return setsockopt(socket, level, option, &on, sizeof on);
}

// Ports do their own buffering, so a flush should not be held back to wait for more.
static int without_delay(int socket) {
    turn_on(socket, IPPROTO_TCP, TCP_NODELAY);
    return socket;
}

static sockaddr_in endpoint(in_addr address, int port) {
    return {AF_INET, htons(static_cast<std::uint16_t>(port)), address, {}};
}

Text* host_peer_name(int socket) {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    char name[INET_ADDRSTRLEN + 16];
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.sin_family == AF_INET) {
        inet_ntop(AF_INET, &peer.sin_addr, name, INET_ADDRSTRLEN);
        std::snprintf(name + std::strlen(name), 16, ":%d", static_cast<int>(ntohs(peer.sin_port)));
    } else {
        std::snprintf(name, sizeof name, "socket %d", socket);
    }
    return make_text(name);
}

static Text* peer_of(int socket, Text* peer) { return peer ? peer : host_peer_name(socket); }

// The reason is in the host's words.
static bool look_up(Text* host, in_addr& address, Text*& reason) {
    HostString<max_host_name_length> name;
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found;
    const int problem =
        name.assign(host) ? getaddrinfo(name.characters, nullptr, &wanted, &found) : EAI_NONAME;
    if (problem != 0) {
        reason = problem == EAI_SYSTEM ? host_reason(errno) : make_text(gai_strerror(problem));
        return false;
    }
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

// Answers 0, or the error number of the failure.
static int try_to_connect(int socket, const sockaddr_in& peer, int timeout) {
    if (connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    if (wait_for(socket, POLLOUT, timeout) != 1) return ETIMEDOUT;
    int problem = 0;
    socklen_t size = sizeof problem;
    return getsockopt(socket, SOL_SOCKET, SO_ERROR, &problem, &size) == 0 ? problem : errno;
}

// A turn taken during the attempt may give it up, and then the attempt's socket is closed as well.
static int connect_with_timeout(const sockaddr_in& peer, int timeout, Text*& reason) {
    const Deadline deadline(timeout);
    for (;;) {
        const int attempt = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (attempt < 0) {
            reason = host_reason(errno);
            return no_handle;
        }
        int problem = EINTR;
        try_finally(
            [&] {
                problem = try_to_connect(attempt, peer, std::max(deadline.time_left(), shortest_attempt));
            },
            [&] {
                if (problem != 0) close(attempt);
            });
        if (problem == 0) {
            fcntl(attempt, F_SETFL, fcntl(attempt, F_GETFL) & ~O_NONBLOCK);
            return without_delay(attempt);
        }
        if (deadline.time_left() == 0) {
            reason = host_reason(problem);
            return no_handle;
        }
        pause(deadline);
    }
}

int connect_socket(Text* host, int port, int timeout, Text*& reason) {
    in_addr address;
    if (!look_up(host, address, reason)) return no_handle;
    return connect_with_timeout(endpoint(address, port), timeout, reason);
}

int host_get_socket(Text* host, int port, int timeout) {
    Text* reason = nullptr;
    return connect_socket(host, port, timeout, reason);
}

static bool step_succeeded(int result, const char* step) {
    if (result < 0) std::perror(step);
    return result >= 0;
}

int host_server_get_service(int port) {
    const int service = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!step_succeeded(service, "socket:")) return no_handle;

    sockaddr_in local = endpoint({htonl(INADDR_ANY)}, port);
    auto* address = reinterpret_cast<sockaddr*>(&local);
    socklen_t size = sizeof local;
    if (step_succeeded(turn_on(service, SOL_SOCKET, SO_REUSEADDR), "setsockopt:") &&
        step_succeeded(bind(service, address, size), "bind:") &&
        step_succeeded(getsockname(service, address, &size), "getsockname:"))
        return service;
    close(service);
    return no_handle;
}

int host_server_wait_for_connection(int socket, int backlog) {
    if (!step_succeeded(listen(socket, backlog), "listen:")) return no_handle;
    const int client = uninterrupted([&] { return accept4(socket, nullptr, nullptr, SOCK_CLOEXEC); });
    if (!step_succeeded(client, "accept:")) return no_handle;
    return without_delay(client);
}

int host_close_socket(int socket) { return close(socket); }

static int checked_network_transfer(int result, const char* failure, int socket, Text* peer) {
    return checked_transfer(result, failure, [=] { return peer_of(socket, peer); });
}

static void socket_wait_readable(int socket, int timeout, Text* peer) {
    const int ready = wait_for(socket, POLLIN, timeout);
    if (ready < 0) error("Select Failed");
    if (ready == 0) error("Network Timeout from ", peer_of(socket, peer));
}

static int receive(int socket, char* bytes, int count, int timeout, Text* peer) {
    socket_wait_readable(socket, timeout, peer);
    return uninterrupted([&] { return recv(socket, bytes, count, 0); });
}

int host_recv(int socket, Text* into, int start, int count, int timeout, Text* peer) {
    return checked_network_transfer(receive(socket, checked_slice(into, start, count), count, timeout, peer),
                                    "Network receive failed from ", socket, peer);
}

int host_recv_block(int socket, Text* into, int start, int count, int timeout, Text* peer) {
    char* bytes = checked_slice(into, start, count);
    const int total =
        move_all(count, [&](int done) { return receive(socket, bytes + done, count - done, timeout, peer); });
    return checked_network_transfer(total, "Network receive failed from ", socket, peer);
}

int host_send(int socket, Text* from, int start, int count, Text* peer) {
    const char* bytes = checked_slice(from, start, count);
    const int total =
        move_all(count, [&](int done) { return send(socket, bytes + done, count - done, MSG_NOSIGNAL); });
    checked_network_transfer(total, "Network send failed to ", socket, peer);
    return 1;
}

// The language's primitives have no name to give.
static int recv_primitive(int socket, Text* into, int start, int count, int timeout) {
    return host_recv(socket, into, start, count, timeout);
}

static int recv_block_primitive(int socket, Text* into, int start, int count, int timeout) {
    return host_recv_block(socket, into, start, count, timeout);
}

static int send_primitive(int socket, Text* from, int start, int count) {
    return host_send(socket, from, start, count);
}

Text* HGetPeerName(int) { error("HGetPeerName not available in Windows"); }

void declare_sockets() {
    define<host_get_socket>("host_get_socket");
    define<host_server_get_service>("host-server-get-service");
    define<host_server_wait_for_connection>("host-server-wait-for-connection");
    define<recv_block_primitive>("host_recv_block");
    define<recv_primitive>("host_recv");
    define<send_primitive>("host_send");
    define<host_close_socket>("host_close_socket");
    define<HGetPeerName>("HGetPeerName");
}

}  // namespace vorn
