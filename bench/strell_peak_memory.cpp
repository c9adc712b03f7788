// Runs a program and prints its peak resident memory in KiB and its exit code. Linked
// statically and kept free of the C++ library, so that its own small footprint (which the
// child inherits until exec) stays below that of the program measured.
//   usage: strell_peak_memory PROGRAM ARGS...   (the program's output goes to /dev/null)
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: strell_peak_memory PROGRAM ARGS...\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return 1;
    }
    printf("%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
