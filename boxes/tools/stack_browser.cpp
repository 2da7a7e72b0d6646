#include "boxes/tools/stack_browser.h"

#include "boxes/tools/inspector.h"
#include "boxes/tools/source_viewer.h"
#include "elaborate/scopes/debug_records.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/env_frame.h"
#include "elaborate/toplevel/backtrace.h"
#include "kernel/format.h"
#include "kernel/lists.h"

namespace vorn {

Text* last_component(Text* file) { return make_text(file->view().substr(file->view().rfind('/') + 1)); }

Graphic* source_link(Text* file, int line) {
    const bool has_line = line > 0;
    Text* position =
        format_text("~a:~a", file ? last_component(file) : "??"_text, has_line ? Any(line) : "??"_text);
    return make<InspectorLink>(position, closure([=](Any) {
                                   if (!file) return;
                                   show_source_file(try_source_file(file), "line"_key = has_line ? line : 1,
                                                    "highlight?"_key = has_line);
                               }));
}

static void add_frame(Backtrace* self, int number, Text* name, Text* file, int line, int pc, int sp) {
    Graphic* source = source_link(file, line);
    Text* title = format_text("#~d ~a", number, name ? name : ""_text);
    const auto open = [=](Any) {
        inspector->inspect_object(make<InspectorStackFrame>(title, source, pc, sp), nullptr,
                                  "new?"_key = false);
    };
    self->frames = cons(source, self->frames);
    self->names = cons(line > 0 ? Any(make<InspectorLink>(title, closure(open))) : title, self->names);
}

static void reverse_frames(Backtrace* self) {
    self->frames = reverse_in_place(self->frames);
    self->names = reverse_in_place(self->names);
}

// The same links appear each time that the user comes back, and a graphic can have only one parent.
static Graphic* for_new_row(Any shown) {
    if (shown.is<Text*>()) return make<Verbatim>(shown.as<Text*>());
    auto* graphic = shown.as<Graphic*>();
    if (graphic->parent) graphic->parent->remove_object(graphic);
    return graphic;
}

void Backtrace::add_rows_to(Inspector* shown_in) const {
    for (List *name = names, *frame = frames; name && frame; name = name->rest, frame = frame->rest)
        shown_in->add_row(for_new_row(name->first), for_new_row(frame->first));
}

static void init_frame(InspectorStackFrame* self, Text* title, Graphic* link, int pc, int sp) {
    self->txt = title;
    self->link = link;
    if (sp) self->frame = make<DebuggerStackFrame>(0, sp, pc);
}

// An interpreted activation: its blocks from the innermost out, then its procedure's parameters.
static void show_interpreted_variables(EnvFrame* innermost, Inspector* shown_in) {
    for (EnvFrame* frame = innermost; frame && frame->lenv; frame = frame->dynamic_link) {
        for (Variable* variable : variables_of(frame->lenv))
            shown_in->add_row(make<Verbatim>(variable->name->pname),
                              shown_in->link_to(frame->lenv->lookup_value(variable->name, frame)));
        if (frame->lenv->cnode) return;
    }
}

// The value of a variable of an interpreted activation, looked for in its blocks from the innermost out.
static Any interpreted_value(EnvFrame* innermost, Symbol* name) {
    for (EnvFrame* frame = innermost; frame && frame->lenv; frame = frame->dynamic_link) {
        for (Variable* variable : variables_of(frame->lenv))
            if (variable->name == name) return frame->lenv->lookup_value(name, frame);
        if (frame->lenv->cnode) break;
    }
    return {};
}

static Any native_value(DebuggerStackFrame* frame, Symbol* name) {
    const auto* scope = try_cast<DebuggerStackEnv>(get_debugger_stack_env(frame));
    for (LocalVarInfo* variable : chain(scope ? scope->locals : nullptr))
        if (variable->name == name) return frame->get_stack_slot(variable);
    return {};
}

static void show_renamed_variables(InspectorStackFrame* self, Inspector* shown_in) {
    auto* native = try_cast<DebuggerStackFrame>(self->frame);
    for (int i = 0; i < self->renamed->length; ++i) {
        auto* names = self->renamed->at(i).as<List*>();
        auto* name = names->first.as<Symbol*>();
        const Any value = native ? native_value(native, name) : interpreted_value(self->frame, name);
        shown_in->add_row(make<Verbatim>(cadr(names).as<Symbol*>()->pname), shown_in->link_to(value));
    }
}

// A native frame has the variables that its debug record names, an interpreted one those of its scope.
static void show_frame(InspectorStackFrame* self, Inspector* shown_in) {
    if (!self->frame) return;
    shown_in->add_row(for_new_row(self->txt), for_new_row(self->link));
    if (self->renamed) return show_renamed_variables(self, shown_in);
    if (auto* native = try_cast<DebuggerStackFrame>(self->frame)) {
        if (const auto* scope = try_cast<DebuggerStackEnv>(get_debugger_stack_env(native)))
            for (LocalVarInfo* variable : chain(scope->locals))
                shown_in->add_row(make<Verbatim>(variable->name->pname),
                                  shown_in->link_to(native->get_stack_slot(variable)));
    } else {
        show_interpreted_variables(self->frame, shown_in);
    }
}

void declare_stack_browser() {
    Class<"Backtrace", Backtrace>()
        .field("frames", &Backtrace::frames)
        .field("names", &Backtrace::names)
        .method<&Backtrace::add_frame, add_frame>("add-frame")
        .method<&Backtrace::reverse, reverse_frames>("reverse");
    Class<"InspectorStackFrame", InspectorStackFrame>()
        .field("txt", &InspectorStackFrame::txt)
        .field("link", &InspectorStackFrame::link)
        .field("frame", &InspectorStackFrame::frame)
        .field("renamed", &InspectorStackFrame::renamed)
        .init<init_frame>()
        .method<&InspectorStackFrame::show_frame, show_frame>("show-frame");
}

}  // namespace vorn
