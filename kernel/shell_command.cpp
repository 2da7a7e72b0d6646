#include "kernel/shell_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "runtime/files.h"
#include "runtime/hooks.h"
#include "runtime/host_call.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int max_command_length = 1024;
constexpr int status_not_started = 1;
constexpr int status_of_signal_zero = 128;  // a shell's way to report a death by signal
constexpr pid_t no_process = -1;

static pid_t start_shell(char* command, int output_handle) {
    posix_spawn_file_actions_t redirections;
    posix_spawn_file_actions_init(&redirections);
    if (output_handle != standard_output_handle)
        posix_spawn_file_actions_adddup2(&redirections, output_handle, standard_output_handle);

    // We ignore SIGPIPE, but pipelines rely on it.
    sigset_t restored;
    sigemptyset(&restored);
    sigaddset(&restored, SIGPIPE);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &restored);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char name[] = "sh", option[] = "-c";
    char* arguments[] = {name, option, command, nullptr};
    pid_t process;
    const int problem = posix_spawn(&process, "/bin/sh", &redirections, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&redirections);
    return problem ? no_process : process;
}

static int exit_status_of(pid_t process) {
    int status;
    if (process == no_process || uninterrupted([&] { return waitpid(process, &status, 0); }) < 0)
        return status_not_started;
    return WIFEXITED(status) ? WEXITSTATUS(status) : status_of_signal_zero + WTERMSIG(status);
}

static void copy_to_port(int handle, OutputPort* port) {
    char block[4096];
    for (;;) {
        const ssize_t count = uninterrupted([&] { return read(handle, block, sizeof block); });
        if (count <= 0) return;
        write_characters(port, {block, static_cast<std::size_t>(count)});
    }
}

static int run_into_port(char* command, OutputPort* port) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return status_not_started;
    const int reading_end = ends[0], writing_end = ends[1];
    const pid_t process = start_shell(command, writing_end);
    close(writing_end);

    int status = status_not_started;
    try_finally([&] { copy_to_port(reading_end, port); },
                [&] {
                    close(reading_end);
                    status = exit_status_of(process);
                });
    return status;
}

int HSystemPopen(Text* command, OutputPort* port) {
    if (command->length > max_command_length) error("command too long");
    HostString<max_command_length> line;
    if (!line.assign(command)) return status_not_started;

    hooks.flush_console();  // what we have written comes before what the command writes
    if (port) return run_into_port(line.characters, port);
    return exit_status_of(start_shell(line.characters, standard_output_handle));
}

static int HSystem(Text* command, Key<OutputPort*, "output"> output) {
    return HSystemPopen(command, output.value());
}

void declare_shell_command() {
    define<HSystemPopen>("HSystemPopen");
    define<HSystem>("HSystem", BA_PUBLIC);
}

}  // namespace vorn
