#include "HugePageRestart.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

bool HugePageRestart::wanted(const char* tunables, const char* preload, const std::string& kernelModes) {
    if (tunables || preload) return false;
    // "always" already gives large mappings huge pages; "never" gives none.
    return kernelModes.find("[madvise]") != std::string::npos;
}

bool HugePageRestart::isRunning(const char* startedAs, const char* executable) {
    struct stat started {};
    struct stat running {};
    return startedAs && stat(startedAs, &started) == 0 && stat(executable, &running) == 0 &&
           started.st_dev == running.st_dev && started.st_ino == running.st_ino;
}

void HugePageRestart::restart(char** argv) {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(file, modes);
    if (!wanted(std::getenv("GLIBC_TUNABLES"), std::getenv("LD_PRELOAD"), modes)) return;
    // The name the program was started by (the loader, started as a
    // command, puts the program's name here).
    const char* startedAs = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (!isRunning(startedAs, "/proc/self/exe")) return;
    setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    execv(startedAs, argv);
    // Not started again: go on in small pages, with the environment as it was.
    unsetenv("GLIBC_TUNABLES");
}
