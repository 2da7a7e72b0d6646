# Sets EMULATOR to what must stand before a 32-bit program on a command line: nothing where the kernel starts
# such programs itself, qemu-i386 where it does not.
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE loader_status OUTPUT_QUIET ERROR_QUIET)
if(loader_status EQUAL 0)
    set(EMULATOR "")
else()
    find_program(EMULATOR qemu-i386 REQUIRED)
endif()
