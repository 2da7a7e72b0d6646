#include "boxes/documents/origin_check.h"

#include "boxes/core/view.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/text_forms.h"
#include "host/primitives.h"
#include "kernel/format.h"
#include "kernel/hash_table.h"
#include "kernel/lists.h"
#include "kernel/url.h"

namespace vorn {

// From "host:port" to true or false. Permanent, since an answer holds for the whole run.
static HashTable* answers;

static Text* server_of(HttpFile* file) {
    Text* server = format_text("~a:~d", file->host, file->port);
    for (char& character : *server)
        if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    return server;
}

static void remember(Text* server, bool is_trusted) {
    in_area(permanent_area, [&] {
        if (!answers)
            answers = make<HashTable>("hash-function"_key = closure<xname_hash>(),
                                      "hash-compare"_key = closure<xname_compare>());
        answers->put(make_text(server->view()), is_trusted);
    });
}

// The questions on the screen, the newest first: for each, its server and the graphic that asks.
static List* open_questions;

static View* question_about(Text* server) {
    for (Any entry : each(open_questions))
        if (List* question = entry.as<List*>(); question->first.as<Text*>()->view() == server->view())
            return get_view(question->rest->first.as<Graphic*>());
    return nullptr;
}

// No key confirms the dialogue, and every way to close it but one is a refusal.
static bool user_trusts(Text* server) {
    Graphic* question =
        spaced_vbox(bold_expander(format_text("Run code from ~a?", server), "nobreak"_key = true),
                    "This document is a program. It would run with all your rights,\n"
                    "and could read, change or send any of your files."_text,
                    "Your answer holds for this server until you leave Vorn."_text, "spacing"_key = 8);
    open_questions = cons(list_of(server, question), open_questions);
    return try_finally(
        [&] {
            return popup_dialogue(question, "ok"_key = "Run"_text, "cancel"_key = "Show Source Only"_text,
                                  "reset"_key = ""_text) == "ok"_sym;
        },
        [&] { open_questions = open_questions->rest; });
}

// A load that comes while its server's question is on the screen, from page code for instance, takes the
// answer to that one. Its caller waits under this one, so the answer is taken as soon as it is given, and
// the question taken down.
static bool answer_to(View* question) {
    while (!question->modal_loop_flag && !question->destroyed) HDispatchWindowEvent();
    const bool is_trusted = question->modal_loop_flag == "ok"_sym;
    question->destroy();
    return is_trusted;
}

bool may_run_code_from(File* origin) {
    auto* remote = try_cast<HttpFile>(origin);
    if (!remote) return true;

    Text* server = server_of(remote);
    if (const Any answer = answers ? answers->get(server) : Any(); !answer.is_void()) return answer.is_true();
    if (View* question = question_about(server)) return answer_to(question);
    if (!focus_view()) return false;

    const bool is_trusted = user_trusts(server);
    remember(server, is_trusted);
    return is_trusted;
}

List* logical_name_links() {
    List* links = nullptr;
    vorn_root_directory->table->for_each([&](Any, Any entry) {
        if (entry.is<SymLink*>()) links = cons(entry, links);
    });
    return links;
}

void trust_links_added_since(List* earlier_links) {
    constexpr std::string_view prefix = "/http/";
    for (Any link : each(logical_name_links())) {
        Text* target = link.as<SymLink*>()->link;
        if (!memq(link, earlier_links) && target->view().starts_with(prefix))
            remember(server_of(parse_http_name(target, prefix.size(), target->length)), true);
    }
}

}  // namespace vorn
