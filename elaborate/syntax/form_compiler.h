// Special forms, macros and form readers. None is wired into the compiler: each is the very binding that an
// environment holds for its name, and so is scoped, shadowed and imported like any other.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct FeState;
struct Form;
struct Node;
struct TypeBuilder;

using MacroExpander = Proc<Any(List*)>;
using FormReaderProc = Proc<Any(Form*, Env*)>;
using SyntaxExpander = Proc<Node*(Form*, Env*, FeState*)>;

struct FormCompiler : Binding {
    // The form stands after its head.
    METHOD(expand, Node*(Form* form, Env* env, FeState* state));

    // Whether it reads its form's text itself, so that an enclosing macro must not turn that into a list.
    METHOD(is_reader, int());
};

struct Macro : FormCompiler {
    MacroExpander* expander;

    INIT(int access, MacroExpander* expander);
};

struct FormReader : FormCompiler {
    FormReaderProc* expander;

    INIT(int access, FormReaderProc* expander);
};

struct CompilerSyntax : FormCompiler {
    SyntaxExpander* expander;

    // `val` is what the name means anywhere but at the head of a form.
    INIT(SyntaxExpander* expander, Key<Any, "val">);
};

void define_macro(TypeBuilder* builder, Symbol* name, int access, MacroExpander* expander);
void define_form_reader(TypeBuilder* builder, Symbol* name, int access, FormReaderProc* expander);
void add_compiler_syntax(TypeBuilder* builder, Symbol* name, FormCompiler* compiler);

// Binds a special form in the global environment.
void bind_special_form(const char* name, SyntaxExpander* compiler, Any value = {});

// The same, and registers its compiler as a procedure: define_special_form<compile_if>("if", "compile-if").
template <auto compiler>
void define_special_form(const char* name, const char* compiler_name, Any value = {}) {
    define<compiler>(compiler_name);
    bind_special_form(name, closure<compiler>(), value);
}

}  // namespace vorn
