/*
 * Checks the text key/value groups and the named collection that owns them. The group tests pin
 * how an absent key reads, the order of the entries and the text dump. The collection tests move
 * groups in by unique_ptr, then read them back by name, by index and as one joined dump. Each test
 * builds its own objects, so no state passes between them.
 */
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"

#include <gtest/gtest.h>

namespace {

TEST(ParameterGroup, MissingKeysReadNullWithoutBeingAdded) {
    ParameterGroup group;
    EXPECT_EQ(group.get("speed"), "NULL");
    EXPECT_FALSE(group.has("speed"));
    EXPECT_EQ(group.count(), 0);
    // A stored value spelled "NULL" reads just like an absent key, so only has() tells the two
    // apart.
    group.set("stored", "NULL");
    EXPECT_EQ(group.get("stored"), "NULL");
    EXPECT_TRUE(group.has("stored"));
}

TEST(ParameterGroup, EntriesAreInByteOrderAndSetReplaces) {
    ParameterGroup group("block");
    group.set("b", "2");
    group.set("a", "1");
    group.set("B", "3");
    group.set("b", "4");
    ASSERT_EQ(group.count(), 3);
    // 'B' is byte 66, 'a' 97 and 'b' 98, so the replaced "b" ends up at index 2.
    EXPECT_EQ(group.keyAt(0), "B");
    EXPECT_EQ(group.keyAt(1), "a");
    EXPECT_EQ(group.valueAt(2), "4");
    // With three entries the valid indices are 0 to 2; one past the end and -1 both give an empty
    // string.
    EXPECT_EQ(group.keyAt(3), "");
    EXPECT_EQ(group.valueAt(-1), "");
}

TEST(ParameterGroup, DumpListsEntriesInKeyOrder) {
    ParameterGroup group;
    EXPECT_EQ(group.toString(), "ParameterGroup{ EMPTY }\n");
    group.set("b", "two words");
    group.set("a", "1");
    EXPECT_EQ(group.toString(), "parameters {\n    a = 1;\n    b = two words;\n}\n");
    group.setName("glow");
    EXPECT_EQ(group.toString(), "glow {\n    a = 1;\n    b = two words;\n}\n");
}

TEST(ParameterCollection, AddNamesTheGroupAndReplacesAnEarlierOne) {
    ParameterCollection collection;
    auto first = std::make_unique<ParameterGroup>();
    first->set("width", "640");
    collection.add("screen", std::move(first));
    auto second = std::make_unique<ParameterGroup>("other");
    second->set("width", "1280");
    // The name passed to add() wins over the group's own "other".
    collection.add("screen", std::move(second));

    ASSERT_EQ(collection.count(), 1);
    ASSERT_NE(collection.get("screen"), nullptr);
    EXPECT_EQ(collection.get("screen")->getName(), "screen");
    EXPECT_EQ(collection.get("screen")->get("width"), "1280");
}

TEST(ParameterCollection, LookupOfAnAbsentNameYieldsNoneAndAddsNothing) {
    ParameterCollection collection;
    EXPECT_EQ(collection.get("sound"), nullptr);
    EXPECT_FALSE(collection.has("sound"));
    EXPECT_EQ(collection.count(), 0);
    EXPECT_EQ(collection.nameAt(0), "");
    EXPECT_EQ(collection.toString(), "");
}

TEST(ParameterCollection, DumpConcatenatesGroupsInNameOrder) {
    ParameterCollection collection;
    auto b = std::make_unique<ParameterGroup>();
    b->set("k", "v");
    collection.add("b", std::move(b));
    collection.add("a", std::make_unique<ParameterGroup>());
    EXPECT_EQ(collection.nameAt(0), "a");
    EXPECT_EQ(collection.nameAt(1), "b");
    // The empty group "a" dumps as the EMPTY line, which leaves out its name.
    EXPECT_EQ(collection.toString(), "ParameterGroup{ EMPTY }\nb {\n    k = v;\n}\n");
}

}  // namespace
