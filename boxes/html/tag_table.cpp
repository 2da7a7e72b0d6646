#include <algorithm>
#include <vector>

#include "boxes/html/handlers.h"
#include "kernel/symbols.h"

namespace vorn {

static List* known_tags = nullptr;  // of (name handler block?)

// In order, for a search. They are permanent, as procedures of the package.
static std::vector<const Closure*>& reader_handlers() {
    static auto& handlers = *new std::vector<const Closure*>;
    return handlers;
}

bool is_reader_handler(Proc<TagHandler>* handler) {
    return std::ranges::binary_search(reader_handlers(), static_cast<const Closure*>(handler));
}

void add_tag_handler(Closure* handler, std::initializer_list<Symbol*> tags, Flow flow) {
    std::vector<const Closure*>& handlers = reader_handlers();
    if (handler) handlers.insert(std::ranges::upper_bound(handlers, handler), handler);
    for (Symbol* tag : tags)
        known_tags =
            cons(list_of(tag, static_cast<Proc<TagHandler>*>(handler), flow == Flow::block), known_tags);
}

void init_html_tags_body() {
    in_area(permanent_area, [] {
        for (Any row : each(known_tags)) {
            List* name = row.as<List*>();
            auto* entry =
                make<HtmlTag>(name->rest->first.as<Proc<TagHandler>*>(), name->rest->rest->first.as<int>());
            html_tag_table->put(name->first.as<Symbol*>(), entry);
        }
    });
}

void declare_html_tag_table() {
    add_tag_handler(nullptr, {"p"_sym}, Flow::block);
    define(init_html_tags, "init-html-tags");
}

}  // namespace vorn
