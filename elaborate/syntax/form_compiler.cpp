#include "elaborate/syntax/form_compiler.h"

#include "elaborate/syntax/form_lists.h"
#include "elaborate/syntax/support.h"
#include "elaborate/toplevel/backtrace.h"
#include "kernel/contexts.h"
#include "kernel/format.h"

namespace vorn {

static Node* compile_expansion(Any expansion, Position position, Env* env, FeState* state) {
    return compile(s_expr_to_thing(expansion, position.source, position.line), env, state);
}

// An expander is a program of its own, and the trace of an error in it does not show the form that it was
// given: the message goes on to say where that form stands.
template <class Body>
static Any expanding(FormCompiler* self, Position use, const Body& body) {
    if (!use.source) return body();  // a text given to the compiler is its own place
    Context* context = the_current_context();
    Proc<Any()>* outer = context->error_handler;
    Proc<Any()>* say_where = closure([=]() -> Any {
        format(the_error_output(), " in the expansion of ~a at ~a:~d", self->name, use.source, use.line);
        note_error_placed_in_message();
        return outer ? (*outer)() : Any();
    });
    return with_value(context->error_handler, say_where, body);
}

static void init_macro(Macro* self, int access, MacroExpander* expander) {
    self->access = access;
    self->expander = expander;
}

static Node* expand_macro(Macro* self, Form* form, Env* env, FeState* state) {
    const Position start = form;
    List* arguments = macro_form_to_list(form, env);
    const Any expansion = expanding(self, start, [&] { return (*self->expander)(arguments); });
    return compile_expansion(expansion, start, env, state);
}

static void init_form_reader(FormReader* self, int access, FormReaderProc* expander) {
    self->access = access;
    self->expander = expander;
}

static Node* expand_form_reader(FormReader* self, Form* form, Env* env, FeState* state) {
    const Position start = form;
    const Any expansion = expanding(self, start, [&] { return (*self->expander)(form, env); });
    return compile_expansion(expansion, start, env, state);
}

static int form_reader_is_reader(FormReader*) { return true; }

static void init_syntax(CompilerSyntax* self, SyntaxExpander* expander, Key<Any> value) {
    self->expander = expander;
    self->initial_value = value.value();
    self->type = value.value().type;
}

static Node* expand_syntax(CompilerSyntax* self, Form* form, Env* env, FeState* state) {
    return (*self->expander)(form, env, state);
}

void define_macro(TypeBuilder* builder, Symbol* name, int access, MacroExpander* expander) {
    builder->add_form_compiler(name, make<Macro>(access, expander));
}

void define_form_reader(TypeBuilder* builder, Symbol* name, int access, FormReaderProc* expander) {
    builder->add_form_compiler(name, make<FormReader>(access, expander));
}

void add_compiler_syntax(TypeBuilder* builder, Symbol* name, FormCompiler* compiler) {
    builder->add_form_compiler(name, compiler);
}

void bind_special_form(const char* name, SyntaxExpander* compiler, Any value) {
    add_compiler_syntax(vorn_env->builder, intern(name), make<CompilerSyntax>(compiler, "val"_key = value));
}

void declare_form_compilers() {
    Class<"form-compiler", FormCompiler, Binding>()
        .abstract<&FormCompiler::expand>("expand")
        .method<&FormCompiler::is_reader, do_nothing>("reader?");
    Class<"macro", Macro, FormCompiler>()
        .sterile()
        .field("expander", &Macro::expander)
        .init<init_macro>()
        .override<expand_macro>("expand");
    Class<"form-reader", FormReader, FormCompiler>()
        .sterile()
        .field("expander", &FormReader::expander)
        .init<init_form_reader>()
        .override<expand_form_reader>("expand")
        .override<form_reader_is_reader>("reader?");
    Class<"compiler-syntax", CompilerSyntax, FormCompiler>()
        .sterile()
        .field("expander", &CompilerSyntax::expander)
        .init<init_syntax>()
        .override<expand_syntax>("expand");

    define_constant("macro-expander", type_of<MacroExpander*>());
    define_constant("form-reader-proc", type_of<FormReaderProc*>());
    define<define_macro>("*define-macro");
    define<define_form_reader>("*define-form-reader");
    define<add_compiler_syntax>("add-compiler-syntax");
}

}  // namespace vorn
