/*
 * Checks a pool that owns its elements under unique names, watching deletions through elements
 * that log their name as they die. The expected logs pin down both when an element is deleted and
 * in which order.
 */
#include "resources/NamedPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when deleted.
struct Tracked {
    // Keeps a reference to the log, so each test declares the log before the pool and it outlives
    // the elements.
    Tracked(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    ~Tracked() { log.push_back(name); }
    std::string name;
    std::vector<std::string>& log;
};

}  // namespace

TEST(NamedPool, KeepsNamesInByteOrderAndFindsThemCaseSensitively) {
    std::vector<std::string> deleted;
    NamedPool<Tracked> pool;
    for (const char* name : {"b", "a", "B", "_"}) pool.add(name, new Tracked(name, deleted));
    // Byte order puts B (0x42) before the underscore (0x5F) and both before a (0x61).
    EXPECT_EQ(pool.nameByIndex(0), "B");
    EXPECT_EQ(pool.nameByIndex(1), "_");
    EXPECT_EQ(pool.byIndex(2)->name, "a");
    EXPECT_EQ(pool.byIndex(3)->name, "b");
    EXPECT_EQ(pool.byIndex(4), nullptr);
    EXPECT_EQ(pool.get("B")->name, "B");
    EXPECT_EQ(pool.get("A"), nullptr);
}

TEST(NamedPool, SizeCountsEveryAddWhileCountIsTheNumberOfNames) {
    std::vector<std::string> deleted;
    NamedPool<Tracked> pool;
    EXPECT_EQ(pool.getSize(), 0);
    pool.add("x", new Tracked("first", deleted));
    pool.add("x", new Tracked("second", deleted));
    EXPECT_EQ(pool.getSize(), 2);
    EXPECT_EQ(pool.count(), 1);
    EXPECT_EQ(pool.get("x")->name, "second");
    // The replaced element is deleted during the second add, while the pool still lives.
    EXPECT_EQ(deleted, std::vector<std::string>{"first"});
}

TEST(NamedPool, ReaddingTheSameElementKeepsIt) {
    std::vector<std::string> deleted;
    NamedPool<Tracked> pool;
    Tracked* element = new Tracked("kept", deleted);
    pool.add("x", element);
    // Deleting the old element without comparing pointers would leave the pool holding a dangling
    // one.
    pool.add("x", element);
    EXPECT_EQ(pool.get("x"), element);
    EXPECT_TRUE(deleted.empty());
}

TEST(NamedPool, DeletesItsElementsInNameOrder) {
    std::vector<std::string> deleted;
    {
        NamedPool<Tracked> pool;
        for (const char* name : {"m", "c", "x", "a", "q", "e", "z", "b"}) pool.add(name, new Tracked(name, deleted));
    }
    // The inner block has ended the pool by now, so the log is complete.
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "c", "e", "m", "q", "x", "z"}));
}
