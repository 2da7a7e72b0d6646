#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "kernel/http_file.h"
#include "kernel/network_port.h"
#include "runtime/files.h"
#include "runtime/sockets.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/fuzz.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/streams.h"

namespace vorn {
namespace {

using Http = CollectedTest;

// Answers /final with a short page and every other request with its script, then hangs up unless it is to
// stall.
class ScriptedServer {
public:
    ScriptedServer() : service(host_server_get_service(0)) { listen(service, 4); }

    ~ScriptedServer() {
        shutdown(service, SHUT_RDWR);
        if (thread.joinable()) thread.join();
        close(service);
    }

    void start(std::string script, bool stalls = false) {
        thread = std::thread([=, this] {
            for (int client; (client = accept(service, nullptr, nullptr)) >= 0; close(client)) {
                const std::string request = read_request(client);
                write_bytes(client,
                            request.starts_with("GET /final ") ? "HTTP/1.0 200 OK\r\n\r\narrived" : script);
                if (stalls) read_byte(client);
            }
        });
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port_number_of(service)); }
    File* file(const std::string& path) const {
        return xresolve_filename(make_text("/http/" + address() + path));
    }

    std::string last_request;

private:
    std::string read_request(int client) {
        last_request.clear();
        for (int byte; !last_request.ends_with("\r\n\r\n") && (byte = read_byte(client)) >= 0;)
            last_request += static_cast<char>(byte);
        return last_request;
    }

    int service;
    std::thread thread;
};

// The content type, the announced length and the body; or the error's message.
std::string fetch(File* file) {
    InputPort* port = nullptr;
    const std::string message = error_of([&] { port = file->read_open(); });
    if (!port) return message;
    const std::string body = remaining_bytes(port);
    port->Close();
    return printed(port->ContentType()) + " " + printed(port->ContentLength()) + " " + body;
}

std::string repeated(const std::string& piece, int times) {
    std::string whole;
    while (times-- > 0) whole += piece;
    return whole;
}

auto open_descriptors() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

TEST_F(Http, UnderstandsOrRejectsEachResponseAndLeavesNoSocketOpen) {
    const std::string bad = "Error: Bad HTTP response url=";
    const std::string moved = "HTTP/1.0 302 Found\r\nServer: x\r\nlocation: ";
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.0 200 OK\r\ncontent-type: text/html; a=b\r\nContent-Length: 2\r\n\r\n\nx",
         "text/html 2 \nx"},
        {"HTTP/1.1 200\nContent-Type:image/gif\n\nbody", "image/gif 0 body"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 12x\r\n\r\n", "<void> 0 "},
        {"HTTP/1.0 200 OK\r\nContent-Length: 4294967297\r\n\r\n", "<void> 0 "},
        {moved + "../final\r\n\r\n", "<void> 0 arrived"},
        {moved + "page\r\n\r\n", "Error: Too many redirections url="},
        {moved + "file:/etc/passwd\r\n\r\n", "Error: Redirection refused to file:/etc/passwd url="},
        {moved + "\r\n\r\n", "Error: No redirection location found url="},
        {"HTTP/1.0 404 Not Found\r\n\r\n", "Error: Client error: 404 url="},
        {"HTTP/1.0 503 Busy\r\n\r\n", "Error: Server error: 503 url="},
        {"plain garbage\r\n\r\n", bad},
        {"HTTP/1.0 20 OK\r\n\r\n", bad},
        {"HTTP/1.0 2000 OK\r\n\r\n", bad},
        {"", bad},
        {"HTTP/1.0 200 O", bad},
        {"HTTP/1.0 200 OK\r\nServer: x\r\n", bad},
        // A head that goes on and on, in one line or in many, is no answer; one that merely is long is.
        {"HTTP/1.0 200 OK\r\nX-Long: " + std::string(300'000, 'z') + "\r\n\r\n", bad},
        {"HTTP/1.0 200 " + std::string(300'000, 'K') + "\r\n\r\n", bad},
        {"HTTP/1.0 200 OK\r\n" + repeated("X: y\r\n", 60'000) + "\r\n", bad},
        {"HTTP/1.0 200 OK\r\nX-Long: " + std::string(60'000, 'z') + "\r\n\r\nbody", "<void> 0 body"},
    };
    const auto descriptors = open_descriptors();
    for (const auto& [response, expected] : cases) {
        ScriptedServer server;
        server.start(response);
        File* file = server.file("/folder/page");
        EXPECT_EQ(fetch(file), expected + (expected.ends_with("url=") ? printed(file) : "")) << response;
    }
    EXPECT_EQ(open_descriptors(), descriptors);
}

// A server that keeps the connection open after the body leaves its end to the announced length, an empty
// one included; "Content-Length: 0" is an empty body and not one of unknown length.
TEST_F(Http, EndsTheBodyWhereTheHeadSaysThoughTheServerStays) {
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody and more", "<void> 4 body"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", "<void> 0 "},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\nunannounced", "<void> 0 "},
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 0\r\n\r\nbody", "<void> 3 bod"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\nContent-Length: 3\r\n\r\nbody", "<void> 3 bod"},
        {"HTTP/1.0 204 No Content\r\n\r\n", "<void> 0 "},
    };
    for (const auto& [response, expected] : cases) {
        ScriptedServer server;
        server.start(response, true);
        EXPECT_EQ(fetch(server.file("/")), expected) << response;
    }
}

TEST_F(Http, SurvivesDamagedResponses) {
    const std::string seeds[] = {
        "HTTP/1.0 200 OK\r\nContent-Type: text/html; a=b\r\nContent-Length: 4\r\n\r\nbody",
        "HTTP/1.0 302 Found\r\nLocation: final\r\n\r\n"};
    const auto descriptors = open_descriptors();
    std::mt19937 random(1);
    for (int round = 0; round < fuzz_rounds(40); ++round) {
        const std::string response = damaged(seeds[round % 2], 16, random);
        ScriptedServer server;
        server.start(response);
        const auto read_page = [&] {
            InputPort* port = server.file("/page")->read_open();
            remaining_bytes(port);
            port->Close();
        };
        EXPECT_EQ(fault_in(closure(read_page)), "") << response;
    }
    EXPECT_EQ(open_descriptors(), descriptors);
}

TEST_F(Http, SendsThePathAsItIsOrNotAtAll) {
    ScriptedServer server;
    server.start("HTTP/1.0 200 OK\r\n\r\n");
    fetch(server.file("/a%20b?c"));
    EXPECT_TRUE(fetch(server.file("/a HTTP/1.0\r\nCookie: x")).starts_with("Error: bad url"));
    EXPECT_EQ(server.last_request,
              "GET /a%20b?c HTTP/1.0\r\nUser-Agent: Mozilla/2.01 (X11; I; SunOS 4.1.3_U1 sun4m)\r\n\r\n");
}

TEST_F(Http, KnowsWhichServerTheBodyCameFrom) {
    ScriptedServer near, far;
    near.start("HTTP/1.0 301 Moved\r\nLocation: http://" + far.address() + "/final\r\n\r\n");
    far.start("");
    const auto [body, origin] = read_open_with_origin(near.file("/"));
    EXPECT_EQ(remaining_bytes(body), "arrived");
    EXPECT_TRUE(origin->equal(far.file("/final")));
    body->Close();
}

TEST_F(Http, AServerThatStallsTimesOut) {
    ScriptedServer server;
    server.start("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nhalf", true);
    auto* body = cast<NetworkPort>(server.file("/")->read_open());
    EXPECT_EQ(std::exchange(body->timeout, 30), 10'000);
    EXPECT_EQ(error_of([=] { body->ReadText(new_array<char>(100), 100); }),
              "Runtime Error: Network Timeout from " + server.address());
    body->Close();
}

TEST_F(Http, FetchesFromAStockServer) {
    const ScratchFolder site;
    site.write("guide/index.html", every_byte());
    const std::string command = "echo $$; exec python3 -u -m http.server 0 --bind 127.0.0.1 --directory " +
                                site.path("") + " 2>/dev/null";
    FILE* server = popen(command.c_str(), "r");
    int process = 0, port = 0;
    ASSERT_EQ(std::fscanf(server, "%d Serving HTTP on 127.0.0.1 port %d", &process, &port), 2);

    const auto page = [=](const char* path) {
        return make<HttpFile>("127.0.0.1"_text, make_text(path), "port"_key = port);
    };
    EXPECT_EQ(fetch(page("/guide")), "text/html 256 " + every_byte());
    EXPECT_EQ(fetch(page("/gone")), "Error: Client error: 404 url=" + printed(page("/gone")));
    kill(process, SIGTERM);
    pclose(server);
}

}  // namespace
}  // namespace vorn
