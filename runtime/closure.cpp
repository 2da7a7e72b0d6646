#include "runtime/closure.h"

#include "runtime/runtime.h"

namespace vorn {

Closure* make_closure(Word code, Object* env, Area* area) {
    auto* closure = allocate<Closure>(area);
    closure->code = code;
    closure->env = env;
    return closure;
}

Closure* static_closure(Word code) { return make_closure(code, nullptr, permanent_area); }

// C++ captures have no names or types that the language could use, so one environment type serves each size.
Object* make_capture_environment(int bytes) {
    static StaticArray<Type*, 64> by_words;
    Type*& type = by_words[(bytes + word_bytes - 1) / word_bytes];
    if (!type) {
        auto* fresh = allocate<Type>(permanent_area);
        with_value(this_thread.system_area, permanent_area,
                   [&] { fill_env_type(fresh, align_to_word(bytes * 8)); });
        type = fresh;
    }
    return from_word<Object*>(default_make_instance(nullptr, type));
}

// Pushes the environment, the words from last to first and, unless it is null, the result pointer.
extern "C" Word vorn_apply(const Closure* closure, const Word* words, int count, void* result);
asm(R"(
    .pushsection .text
    .type vorn_apply, @function
vorn_apply:
    .cfi_startproc
    push %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    mov %esp, %ebp
    .cfi_def_cfa_register %ebp
    mov 8(%ebp), %eax
    mov 12(%ebp), %edx
    mov 16(%ebp), %ecx
    pushl 4(%eax)
    jecxz 2f
1:  pushl -4(%edx,%ecx,4)
    dec %ecx
    jnz 1b
2:  mov 20(%ebp), %ecx
    jecxz 3f
    push %ecx
3:  call *(%eax)
    leave
    .cfi_def_cfa %esp, 4
    ret
    .cfi_endproc
    .size vorn_apply, . - vorn_apply
    .popsection
)");

Word apply_words(const Closure* closure, const Word* words, int count) {
    if (static_cast<Word>(count) > max_argument_words) error("Too many arguments in apply");
    return vorn_apply(closure, words, count, nullptr);
}

void apply_words_with_result(const Closure* closure, const Word* words, int count, void* result) {
    if (static_cast<Word>(count) > max_argument_words) error("Too many arguments in applyretany");
    vorn_apply(closure, words, count, result);
}

Word primitive_apply(Closure* closure, Array<Word>* words, int count) {
    return apply_words(closure, words->data(), count);
}

Any primitive_apply_any(Closure* closure, Array<Word>* words, int count) {
    Any result;
    apply_words_with_result(closure, words->data(), count, &result);
    return result;
}

void declare_closure() {
    Class<"closure", Closure>().sterile().field("code", &Closure::code).field("env", &Closure::env);
    define<primitive_apply>("primitive-apply");
    define<primitive_apply_any>("primitive-apply-any");
}

}  // namespace vorn
