/* Runs a command and writes what it cost to a file: processor seconds and peak resident kilobytes.

       measure FILE COMMAND [ARGUMENT...]

   The kernel carries a process's high-water mark across exec, so a program started straight from a large
   parent reports the parent's size when it is small itself. This launcher is small, and so is what it hands
   on. The command's status is this program's status. */

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int count, char** words) {
    if (count < 3) {
        fprintf(stderr, "usage: measure FILE COMMAND [ARGUMENT...]\n");
        return 2;
    }
    pid_t child = fork();
    if (child < 0) {
        perror("measure: fork");
        return 2;
    }
    if (child == 0) {
        execvp(words[2], words + 2);
        perror(words[2]);
        _exit(127);
    }
    int status;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) < 0) {
        perror("measure: wait4");
        return 2;
    }
    FILE* report = fopen(words[1], "w");
    if (!report) {
        perror(words[1]);
        return 2;
    }
    double seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
                     + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    fprintf(report, "%.6f %ld\n", seconds, usage.ru_maxrss);
    fclose(report);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
