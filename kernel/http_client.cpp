#include "kernel/http_client.h"

#include <algorithm>
#include <climits>

#include "kernel/network_port.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"
#include "kernel/text.h"
#include "kernel/url.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int max_redirections = 10;

enum StatusClass { redirection = 300, client_error = 400, server_error = 500 };

// One line of the header, in a string buffer

// Answers the line's length, or end_of_input if the source ends before the line does.
template <class Source>
static int read_line(StringBuffer* line, Source& source) {
    line->len = line->ptr = 0;
    for (;;) {
        const int character = source.ReadCh();
        if (character == end_of_input) return end_of_input;
        if (character == '\r' && source.PeekCh() == '\n') source.ReadCh();
        if (character == '\r' || character == '\n') return line->len;
        line->append(static_cast<char>(character));
    }
}

static int get_line(StringBuffer* line, InputPort* port) { return read_line(line, *port); }

// The prefix is in upper case. Reading goes on after it.
static int buffer_prefix(StringBuffer* line, Text* prefix) {
    line->ptr = 0;
    for (char expected : *prefix) {
        const int character = line->ReadCh();
        if (character == end_of_input || char_upcase(static_cast<char>(character)) != expected) return false;
    }
    return true;
}

static void skip_spaces(StringBuffer* line) {
    while (line->PeekCh() == ' ') line->ReadCh();
}

static std::string_view read_word(StringBuffer* line) {
    skip_spaces(line);
    const int start = line->ptr;
    while (line->PeekCh() > ' ') line->ReadCh();
    return line->buf->view(start, line->ptr - start);
}

static Symbol* get_content_type(StringBuffer* line) {
    if (!buffer_prefix(line, "CONTENT-TYPE:"_text)) return nullptr;
    const std::string_view type = read_word(line);
    return to_symbol(type.substr(0, type.find(';')));
}

// The parameter of a Content-Type line, as in "text/html; charset=UTF-8".
static Symbol* get_charset(StringBuffer* line) {
    const std::string_view whole = line->view();
    constexpr std::string_view name = "CHARSET=";
    for (std::size_t at = 0; at + name.size() <= whole.size(); ++at) {
        if (!std::ranges::equal(whole.substr(at, name.size()), name,
                                [](char given, char wanted) { return char_upcase(given) == wanted; }))
            continue;
        std::string_view value = whole.substr(at + name.size());
        if (value.starts_with('"')) value.remove_prefix(1);
        return to_symbol(value.substr(0, value.find_first_of("\"; \t")));
    }
    return nullptr;
}

static int get_content_length(StringBuffer* line) {
    if (!buffer_prefix(line, "CONTENT-LENGTH:"_text)) return 0;
    int length = 0;
    for (char character : read_word(line)) {
        const int value = digit(character, 10);
        if (value < 0 || length > (INT_MAX - value) / 10) return 0;
        length = length * 10 + value;
    }
    return length;
}

static Text* get_new_location(StringBuffer* line) {
    return buffer_prefix(line, "LOCATION:"_text) ? make_text(read_word(line)) : nullptr;
}

// The response

[[noreturn]] static void bad_response(HttpFile* file) { fail("Bad HTTP response url=", file); }

// The status line and the header, which come before the body. A server could send them without end, and keep
// the browser reading; so a head longer than any that a server sends is a bad response.
class Head {
public:
    Head(InputPort* port, HttpFile* file) : port(port), file(file) {}

    int ReadCh() {
        if (--left < 0) bad_response(file);
        return port->ReadCh();
    }
    int PeekCh() { return port->PeekCh(); }
    HttpFile* url() const { return file; }

private:
    static constexpr int longest_head = 64 << 10;  // characters

    InputPort* port;
    HttpFile* file;
    int left = longest_head;
};

// Answers whether the character came before the end of input.
static bool skip_past(Head& head, char wanted) {
    for (;;) {
        const int character = head.ReadCh();
        if (character == wanted || character == end_of_input) return character == wanted;
    }
}

static void skip_past_response_line(InputPort* port) {
    for (int character = 0; character != '\n' && character != end_of_input;) character = port->ReadCh();
}

static int read_status(Head& head) {
    const auto next_digit = [&] { return digit(static_cast<char>(head.PeekCh()), 10); };
    if (!skip_past(head, ' ')) bad_response(head.url());

    int status = 0;
    for (int place = 0; place < 3; ++place) {
        if (next_digit() < 0) bad_response(head.url());
        status = status * 10 + next_digit();
        head.ReadCh();
    }
    if (next_digit() >= 0 || !skip_past(head, '\n')) bad_response(head.url());
    return status;
}

// False at the empty line that ends the header.
static bool read_header_line(StringBuffer* line, Head& head) {
    const int length = read_line(line, head);
    if (length == end_of_input) bad_response(head.url());
    return length > 0;
}

static void read_content_headers(NetworkPort* port, Head& head) {
    with_string_buffer([&](StringBuffer* line) {
        while (read_header_line(line, head)) {
            if (const int length = get_content_length(line)) port->content_length = length;
            if (Symbol* type = get_content_type(line)) {
                port->content_type = type;
                port->charset = get_charset(line);
            }
        }
    });
}

static HttpFile* read_redirection(Head& head) {
    HttpFile* file = head.url();
    Text* location = with_string_buffer([&](StringBuffer* line) {
        Text* found = nullptr;
        while (length_of(found) == 0 && read_header_line(line, head)) found = get_new_location(line);
        return found;
    });
    if (length_of(location) == 0) fail("No redirection location found url=", file);

    // A server has no say in which of our own files are opened.
    auto* target = try_cast<HttpFile>(resolve_url(file, location));
    if (!target) fail("Redirection refused to ", location, " url=", file);
    return target;
}

// Answers where to look instead, or null with the port at the body.
static HttpFile* read_response(NetworkPort* port, HttpFile* file) {
    Head head(port, file);
    const int status = read_status(head);
    if (status >= server_error) fail("Server error: ", status, " url=", file);
    if (status >= client_error) fail("Client error: ", status, " url=", file);
    if (status >= redirection) return read_redirection(head);
    read_content_headers(port, head);
    end_body_at_content_length(port);
    return nullptr;
}

// The request

// These would end the request line early, and let a name add headers of its own.
static bool has_control_characters(Text* text) {
    for (char character : *text)
        if (character < ' ' || character == '\x7f') return true;
    return false;
}

static void send_request(OutputPort* port, HttpFile* file) {
    port->WriteText(concatenate({"GET ", file->file->view(), " HTTP/1.0\r\n",
                                 "User-Agent: Mozilla/2.01 (X11; I; SunOS 4.1.3_U1 sun4m)\r\n", "\r\n"}));
    port->Flush();
}

// Closes the port unless it has the body.
static HttpFile* exchange(NetworkPort* port, HttpFile* file) {
    HttpFile* elsewhere = file;
    try_finally(
        [&] {
            send_request(port->out, file);
            elsewhere = read_response(port, file);
        },
        [&] {
            if (elsewhere) port->Close();
        });
    return elsewhere;
}

Opened<InputPort> http_get(HttpFile* wanted) {
    HttpFile* file = wanted;
    for (int redirections = 0; redirections <= max_redirections; ++redirections) {
        if (has_control_characters(file->host) || has_control_characters(file->file)) fail("bad url", file);
        NetworkPort* port = connect_to_host(file->host, file->port);
        HttpFile* elsewhere = exchange(port, file);
        if (!elsewhere) return {port, file};
        file = elsewhere;
    }
    fail("Too many redirections url=", wanted);
}

void declare_http_client() {
    define<buffer_prefix>("buffer-prefix");
    define<skip_spaces>("skip-spaces");
    define<get_content_type>("get-content-type");
    define<get_content_length>("get-content-length");
    define<get_new_location>("get-new-location");
    define<skip_past_response_line>("skip-past-response-line");
    define<get_line>("get-line");
}

}  // namespace vorn
