#include "elaborate/nodes/node.h"

#include "elaborate/nodes/activation.h"
#include "kernel/printer.h"
#include "runtime/runtime.h"

namespace vorn {

Any run(Node* node, EnvFrame* frame, CState* control) {
    blame(node);
    control->wants_value = false;
    return node->run(frame, control);
}

Any run_in_frame(Node* node, EnvFrame* frame) {
    OnStack<CState> control;
    return run(node, frame, control.get());
}

// A load can start from interpreted code, whose frames are hidden while it runs and are still there
// afterwards.
Any top_level_run(Node* node) {
    Object* const outer_frames = std::exchange(this_thread.interpreter_frames, nullptr);
    OnStack<CState> control;
    const Any value = node->run(nullptr, control.get());
    this_thread.interpreter_frames = outer_frames;
    return value;
}

void report_source_info(Node* node) {
    if (!node) return;
    if (node->source)
        output(" at ", node->source, ':', node->line);
    else
        output(" at ??");
}

static int has_source_info(Node*) { return true; }

void declare_node() {
    Class<"node", Node>()
        .field("source", &Node::source)
        .field("line", &Node::line)
        .field("parent", &Node::parent)
        .field("type", &Node::type)
        .field("shortcut", &Node::shortcut, BA_PRIVATE)
        .method<&Node::constant_symbol, do_nothing>("constant-symbol")
        .method<&Node::constant_package, do_nothing>("constant-package")
        .method<&Node::constant_type, do_nothing>("constant-type")
        .abstract<&Node::run>("run")
        .abstract<&Node::linearize>("linearize")
        .method<&Node::boolean_op, do_nothing>("boolean-op")
        .method<&Node::has_source_info, has_source_info>("has-source-info?")
        .method<&Node::mv_types, do_nothing>("mv-types");
    Class<"predicate-node", PredicateNode, Node>();
    Class<"cstate", CState>()
        .field("action", &CState::action)
        .field("target", &CState::target)
        .field("value", &CState::value)
        .field("wants-value?", &CState::wants_value);

    define_constant("nodev", type_of<Nodes*>());
    define_constant("cstate-none", cstate_none);
    define_constant("cstate-break", cstate_break);
    define_constant("cstate-continue", cstate_continue);
    define_constant("no-cont", no_cont);
    define_constant("normal-cont", normal_cont);
    define_constant("return-cont", return_cont);

    define<run>("run");
    define<top_level_run>("top-level-run");
    define<report_source_info>("report-source-info");
}

}  // namespace vorn
