// HugePageRestart: the demo touches a few hundred megabytes once while it
// loads (decoded pictures, render targets, the driver's texture storage); in
// 4 KB pages that is some 50,000 page faults, a fifth of the start-up on a
// virtual machine. glibc's allocator asks the kernel for 2 MB pages when its
// tunable glibc.malloc.hugetlb is 1, which it reads only when a process
// starts, so the program starts itself once more with the tunable set.
//
// It starts again by the name it was started by, with the same arguments,
// so the process keeps its name (argv[0] and the kernel's command name that
// ps, top, pidof and pgrep show). Started through the dynamic loader
// ("/lib64/ld-linux-x86-64.so.2 ./halvane"), the running executable is the
// loader, not the program: it then goes on in small pages.
#pragma once

#include <string>

class HugePageRestart {
public:
    // Whether to start again: not when GLIBC_TUNABLES is set at all (by the
    // earlier start, or by the user: an empty value keeps 4 KB pages), not
    // under a preload (a memory checker or a sanitizer runtime brings its own
    // allocator), and only when the kernel's transparent huge pages (the line
    // of /sys/kernel/mm/transparent_hugepage/enabled) are given on request.
    static bool wanted(const char* tunables, const char* preload, const std::string& kernelModes);

    // Whether the program started as startedAs is the file executable names
    // (the running executable, /proc/self/exe): false for none, a missing
    // file, or another file such as the dynamic loader.
    static bool isRunning(const char* startedAs, const char* executable);

    // Starts this program again with the tunable when wanted() says so and
    // the name it was started by is the running executable; returns when it
    // does not, or when the new start fails.
    static void restart(char** argv);
};
