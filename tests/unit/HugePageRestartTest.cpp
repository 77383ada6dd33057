#include "HugePageRestart.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(HugePageRestart, StartsAgainOnlyWhenNothingElseDecidesThePages) {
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
    HugePageRestart::restart(argv);
    EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.arena_max=2");
    unsetenv("GLIBC_TUNABLES");
}
