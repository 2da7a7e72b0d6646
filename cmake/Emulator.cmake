# Sets EMULATOR to what must stand before a 32-bit program on a command line: nothing where the kernel starts
# such programs itself, qemu-i386 where it does not. One given on the command line (-DEMULATOR=qemu-i386) is
# kept, so that the emulated runs can be tried on a machine that does not need them.
if(NOT DEFINED CACHE{EMULATOR})
    execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE loader_status OUTPUT_QUIET ERROR_QUIET)
    if(loader_status EQUAL 0)
        set(EMULATOR "")
    else()
        find_program(EMULATOR qemu-i386 REQUIRED)
    endif()
endif()
