/*
 * Tests the decision to start the program again with huge pages for malloc, and the guards around
 * it. The decision is a pure function of two environment values and the kernel's mode line, so a
 * table covers it. The other tests use the real process: restart must come back when the user has
 * set tunables, and isRunning must recognise the running executable by the file itself, not by its
 * path.
 */
#include "../support/ScratchDirectory.h"
#include "HugePageRestart.h"

#include <gtest/gtest.h>
#include <sys/auxv.h>

#include <cstdlib>
#include <filesystem>

TEST(HugePageRestart, StartsAgainOnlyWhenNothingElseDecidesThePages) {
    // The kernel puts the active mode in brackets. Only in madvise mode does a program's own
    // request make the difference.
    const std::string onRequest = "always [madvise] never";
    struct Case {
        const char* tunables;
        const char* preload;
        std::string kernelModes;
        bool wanted;
    } cases[] = {
        {nullptr, nullptr, onRequest, true},
        {"glibc.malloc.hugetlb=1", nullptr, onRequest, false},  // the second start
        {"", nullptr, onRequest, false},                          // the user keeps small pages
        {"glibc.malloc.arena_max=2", nullptr, onRequest, false},  // the user's own tunables stay
        {nullptr, "/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so", onRequest, false},
        {nullptr, nullptr, "[always] madvise never", false},
        {nullptr, nullptr, "always madvise [never]", false},
        {nullptr, nullptr, "", false},  // no such file: a kernel without them
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HugePageRestart::wanted(c.tunables, c.preload, c.kernelModes), c.wanted)
            << (c.tunables ? c.tunables : "(unset)") << " / " << (c.preload ? c.preload : "(unset)") << " / "
            << c.kernelModes;
    }
}

TEST(HugePageRestart, ReturnsAndKeepsTheUsersTunables) {
    setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2", 1);
    char name[] = "unit_tests";
    char* argv[] = {name, nullptr};
    // If this did start the program again, the test process would be replaced and the check below
    // never reached.
    HugePageRestart::restart(argv);
    EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.arena_max=2");
    // Keeps the setting from reaching later tests in the same process.
    unsetenv("GLIBC_TUNABLES");
}

// Only the program itself starts again: through the dynamic loader the
// running executable is the loader, which must not be handed the options.
TEST(HugePageRestart, StartsAgainOnlyAsTheRunningProgram) {
    ScratchDirectory dir;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string otherName = (dir / "halvane").string();
    // Taking an error code keeps a failed link, for example across file systems, from throwing;
    // the check that needs the link is then skipped.
    std::error_code crossDevice;
    std::filesystem::create_hard_link(self, otherName, crossDevice);
    const char* loader = "/lib64/ld-linux-x86-64.so.2";
    // The path the kernel was given to start this process.
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    EXPECT_TRUE(HugePageRestart::isRunning(self.c_str(), "/proc/self/exe"));
    EXPECT_TRUE(HugePageRestart::isRunning(started, "/proc/self/exe")) << started;
    if (!crossDevice) {
        EXPECT_TRUE(HugePageRestart::isRunning(otherName.c_str(), "/proc/self/exe")) << "the same file by another name";
    }
    EXPECT_FALSE(HugePageRestart::isRunning("/bin/sh", "/proc/self/exe"));
    EXPECT_FALSE(HugePageRestart::isRunning(loader, "/proc/self/exe"));
    EXPECT_FALSE(HugePageRestart::isRunning((dir / "missing").c_str(), "/proc/self/exe"));
    EXPECT_FALSE(HugePageRestart::isRunning(nullptr, "/proc/self/exe"));
    EXPECT_TRUE(HugePageRestart::isRunning(loader, loader));
}
