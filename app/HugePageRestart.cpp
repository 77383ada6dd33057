#include "HugePageRestart.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

bool HugePageRestart::wanted(const char* tunables, const char* preload, const std::string& kernelModes) {
    if (tunables || preload) return false;
    // "always" already gives large mappings huge pages; "never" gives none.
    return kernelModes.find("[madvise]") != std::string::npos;
}

void HugePageRestart::restart(char** argv) {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(file, modes);
    if (!wanted(std::getenv("GLIBC_TUNABLES"), std::getenv("LD_PRELOAD"), modes)) return;
    setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    execv("/proc/self/exe", argv);
    // Not started again: go on in small pages, with the environment as it was.
    unsetenv("GLIBC_TUNABLES");
}
