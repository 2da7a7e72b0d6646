#include "runtime/signal_return.h"

#include <asm/ldt.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "runtime/word.h"

namespace vorn {

extern "C" {
[[gnu::used]] int vorn_descriptor_table_is_taken;
[[gnu::used]] constinit thread_local greg_t vorn_resume_address;
void vorn_release_and_resume();
void vorn_resume();
}

// Changes no register, no flag and nothing on the stack.
asm(R"(
    .pushsection .text
vorn_release_and_resume:
    movl $0, vorn_descriptor_table_is_taken
vorn_resume:
    jmp *%gs:vorn_resume_address@ntpoff
    .popsection
)");

void acquire_descriptor_table() {
    while (__atomic_exchange_n(&vorn_descriptor_table_is_taken, true, __ATOMIC_ACQUIRE)) sched_yield();
}

void release_descriptor_table() {
    __atomic_store_n(&vorn_descriptor_table_is_taken, false, __ATOMIC_RELEASE);
}

// A signal that was waiting arrives inside the stub, whose work is then finished here.
void enter_signal_handler(ucontext_t* interrupted) {
    greg_t& pc = interrupted->uc_mcontext.gregs[REG_EIP];
    const bool holds_table = to_word(pc) == to_word(&vorn_release_and_resume);
    if (holds_table) release_descriptor_table();
    if (holds_table || to_word(pc) == to_word(&vorn_resume)) pc = vorn_resume_address;
}

static void write_own_descriptor(int selector) {
    user_desc descriptor{};
    descriptor.entry_number = (selector & 0xFFFF) >> 3;
    descriptor.base_addr = to_word(__builtin_thread_pointer());
    descriptor.limit = 0xFFFFF;
    descriptor.seg_32bit = descriptor.limit_in_pages = descriptor.useable = true;
    syscall(SYS_set_thread_area, &descriptor);
}

void prepare_signal_return(ucontext_t* interrupted) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);  // the return unblocks them

    greg_t* registers = interrupted->uc_mcontext.gregs;
    acquire_descriptor_table();
    write_own_descriptor(registers[REG_GS]);
    vorn_resume_address = registers[REG_EIP];
    registers[REG_EIP] = to_word(&vorn_release_and_resume);
}

}  // namespace vorn
