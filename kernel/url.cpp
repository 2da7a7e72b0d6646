#include "kernel/url.h"

#include "kernel/local_file.h"
#include "kernel/printer.h"
#include "kernel/text.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr auto nowhere = std::string_view::npos;
constexpr int max_port_number = 65535;

// Empty for a relative URL. A single letter is a drive, not a scheme.
static std::string_view scheme_of(std::string_view url) {
    const std::size_t end = url.find_first_of(":/?#");
    return end != nowhere && end > 1 && url[end] == ':' ? url.substr(0, end) : "";
}

static std::string_view without_query(std::string_view path) {
    return path.substr(0, path.find_first_of("?#"));
}

void check_address_length(Text* url) {
    if (url->length > longest_address)
        fail("The address is too long: it has ", url->length,
             " characters, and the most that is followed is ", longest_address);
}

File* parse_absolute_url(Text* url) {
    const std::string_view scheme = scheme_of(url->view());
    if (scheme.empty()) fail("Can't parse relative url", url);
    const std::string_view rest = url->view().substr(scheme.size() + 1);

    if (scheme == "file") return make<LocalFile>(make_text(rest));
    if (scheme != "http") fail("Can't parse url", url);
    if (!rest.starts_with("//")) fail("bad url", url);
    return parse_http_name(url, static_cast<int>(std::string_view("http://").size()), url->length);
}

static int parse_port_number(std::string_view digits, Text* url) {
    int port = 0;
    for (char character : digits) {
        const int value = digit(character, 10);
        port = port * 10 + value;
        if (value < 0 || port > max_port_number) fail("Bad url port number", url);
    }
    return port;
}

HttpFile* parse_http_name(Text* text, int start, int end) {
    const std::string_view name = text->view(start, end - start);
    const std::size_t slash = name.find('/');
    const std::string_view server = name.substr(0, slash);
    const std::size_t colon = server.find(':');

    const int port = colon == nowhere ? default_http_port : parse_port_number(server.substr(colon + 1), text);
    Text* path = make_text(slash == nowhere ? "/" : name.substr(slash));
    return make<HttpFile>(make_text(server.substr(0, colon)), path, "port"_key = port);
}

static bool steps_up(std::string_view name) { return name == ".." || name.starts_with("../"); }

// The slash that ends the directory above, if there is one.
static std::size_t end_of_parent(std::string_view directory) {
    return directory.size() < 2 ? nowhere : directory.rfind('/', directory.size() - 2);
}

Text* url_file_cat(Text* directory, Text* name, int literal) {
    if (literal || !steps_up(name->view())) return text_append(directory, name);
    const std::size_t slash = end_of_parent(directory->view());
    if (slash == nowhere) fail("No directory for .. url", directory);
    return concatenate({directory->view().substr(0, slash), name->view().substr(2)});
}

Text* anchor_file_name(Text* path) {
    if (path->view().find('.') == nowhere)
        return path->at(path->length - 1) == '/' ? path : concatenate({path->view(), "/"});
    if (path->length == 1) return path;
    const std::size_t slash = without_query(path->view()).rfind('/');
    return make_text(slash == nowhere ? "/" : path->view().substr(0, slash + 1));
}

static Text* path_relative_to(std::string_view base, std::string_view reference) {
    if (reference.starts_with('/')) return make_text(reference);
    base = without_query(base);
    if (reference.starts_with('?')) return concatenate({base, reference});

    std::string_view directory = base.substr(0, base.rfind('/') + 1);
    while (reference.starts_with("./") || reference.starts_with("../")) {
        if (steps_up(reference) && end_of_parent(directory) != nowhere)
            directory = directory.substr(0, end_of_parent(directory) + 1);
        reference.remove_prefix(reference.find('/') + 1);
    }
    return concatenate({directory, reference});
}

File* resolve_url(HttpFile* base, Text* url) {
    if (!scheme_of(url->view()).empty()) return parse_absolute_url(url);
    if (url->view().starts_with("//")) return parse_http_name(url, 2, url->length);
    return make<HttpFile>(base->host, path_relative_to(base->file->view(), url->view()),
                          "port"_key = base->port);
}

void declare_url() {
    define<parse_absolute_url>("parse-absolute-url");
    define<parse_http_name>("parse-http-name");
    define<url_file_cat>("url-file-cat");
    define<anchor_file_name>("anchor-file-name");
}

}  // namespace vorn
