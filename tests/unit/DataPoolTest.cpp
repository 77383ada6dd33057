/*
 * Checks the containers that hold binaries and effects by name, and the registry that holds those
 * pools in turn. The tests read two things: the text of toString(), compared in full, and the
 * lines logged on destruction, caught by a CaptureLog. Where destruction is under test, an inner
 * scope ends the pool's life before the captured text is read. The registry owns what it is given,
 * so its tests pass in new objects and never delete them.
 */
#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "resources/Binary.h"
#include "resources/DataBinaryPool.h"
#include "resources/DataPoolRegistry.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

namespace {

Binary* binaryOf(std::initializer_list<uint8_t> bytes) { return new Binary(std::vector<uint8_t>(bytes)); }

// A pool that dumps as its name and logs its deletion, to watch the registry's order.
class NamedDummyPool : public DataPool {
public:
    explicit NamedDummyPool(std::string name) : name(std::move(name)) {}
    ~NamedDummyPool() override { Log() << "delete " << name; }
    // The line break comes from the pool, as the registry's dump is expected to be the plain
    // concatenation of its pools' dumps.
    std::string toString() const override { return name + "\n"; }

private:
    std::string name;
};

}  // namespace

TEST(DataPool, BaseDumpShowsTheSizeCounter) {
    DataPool pool;
    EXPECT_EQ(pool.getSize(), 0);
    EXPECT_EQ(pool.toString(), "DataPool { size = 0 }\n");
}

TEST(Binary, FloatsMapEachByteToItsValueOver256AndAreBuiltOnce) {
    Binary binary(std::vector<uint8_t>{0, 1, 128, 255});
    EXPECT_EQ(binary.size(), 4u);
    EXPECT_EQ(binary.toString(), "Binary { size = 4 }\n");
    const std::vector<float>& floats = binary.floats();
    EXPECT_EQ(floats, (std::vector<float>{0.0f, 1.0f / 256.0f, 0.5f, 255.0f / 256.0f}));
    // Equal addresses of both the vector and its data show that the second call neither replaced
    // nor refilled it, so a reference from the first call stays usable.
    EXPECT_EQ(&binary.floats(), &floats);
    EXPECT_EQ(binary.floats().data(), floats.data());
}

TEST(Binary, EmptyBinaryHasNoFloats) {
    Binary binary(std::vector<uint8_t>{});
    EXPECT_EQ(binary.toString(), "Binary { size = 0 }\n");
    EXPECT_TRUE(binary.floats().empty());
}

TEST(DataBinaryPool, EmptyPoolDump) {
    DataBinaryPool pool;
    EXPECT_EQ(pool.toString(), "DataBinaryPool {\n    num3dObjects = 0\n}\n");
}

TEST(DataBinaryPool, DumpListsEntriesInByteOrderAndCountsEveryAdd) {
    DataBinaryPool pool;
    pool.add("noise", binaryOf({1, 2, 3}));
    pool.add("Curve", binaryOf({4}));
    pool.add("noise", binaryOf({5, 6}));
    // getSize() counts calls of add, three here, while count() gives the two distinct names. The
    // dump's num3dObjects follows the first of these. The second "noise" replaces the three-byte
    // binary, and "Curve" comes first because upper-case letters sort before lower-case ones.
    EXPECT_EQ(pool.getSize(), 3);
    EXPECT_EQ(pool.count(), 2);
    EXPECT_EQ(pool.toString(),
              "DataBinaryPool {\n"
              "    num3dObjects = 3\n"
              "    Curve = Binary { size = 1 }\n"
              "    noise = Binary { size = 2 }\n"
              "}\n");
    EXPECT_EQ(pool.byIndex(0)->size(), 1u);
    EXPECT_EQ(pool.get("noise")->size(), 2u);
    EXPECT_EQ(pool.get("Noise"), nullptr);
}

TEST(DataBinaryPool, DisposalPrintsOneLine) {
    CaptureLog out;
    {
        DataBinaryPool pool;
        pool.add("a", binaryOf({1}));
    }
    // The line belongs to the pool, not to its entries: the binary inside adds no output.
    EXPECT_EQ(out.text(), "[Dispose binaryPool]\n");
}

TEST(DataEffectPool, SizeIsTheNumberOfNames) {
    CaptureLog out;
    DataEffectPool pool;
    pool.add("fade", new Effect());
    pool.add("fade", new Effect());
    // Unlike DataBinaryPool, where a repeated name still raises getSize(), this pool reports 1
    // after two adds under one name.
    EXPECT_EQ(pool.getSize(), 1);
}

TEST(DataPoolRegistry, EmptyRegistryDumpsNothing) {
    DataPoolRegistry registry;
    EXPECT_EQ(registry.toString(), "");
    EXPECT_EQ(registry.get("binaryPool"), nullptr);
}

TEST(DataPoolRegistry, DumpsAndDeletesThePoolsInNameOrder) {
    CaptureLog out;
    {
        DataPoolRegistry registry;
        // The names are added out of order, so a registry that kept insertion order would fail
        // both the dump and the deletion check.
        for (const char* name : {"objectPool", "texturePool", "animationPool", "effectPool", "binaryPool"})
            registry.add(name, new NamedDummyPool(name));
        EXPECT_EQ(registry.toString(), "animationPool\nbinaryPool\neffectPool\nobjectPool\ntexturePool\n");
    }
    EXPECT_EQ(out.text(),
              "delete animationPool\ndelete binaryPool\ndelete effectPool\ndelete objectPool\ndelete texturePool\n");
}

TEST(DataPoolRegistry, AddReplacesThePoolUnderATakenName) {
    CaptureLog out;
    DataPoolRegistry registry;
    registry.add("pool", new NamedDummyPool("old"));
    DataPool* replacement = new NamedDummyPool("new");
    registry.add("pool", replacement);
    // The old pool is deleted during add, while the registry is still alive. The deletion of "new"
    // comes after the last check, and out is declared first so that it still captures that line.
    EXPECT_EQ(out.text(), "delete old\n");
    EXPECT_EQ(registry.get("pool"), replacement);
    EXPECT_EQ(registry.get("Pool"), nullptr);
    EXPECT_EQ(registry.toString(), "new\n");
}

TEST(DataPoolRegistry, DeletingTheRealPoolsPrintsTheirDisposeLinesInNameOrder) {
    CaptureLog out;
    {
        DataPoolRegistry registry;
        registry.add("effectTemplatePool", new DataEffectPool());
        registry.add("effectPool", new DataEffectPool());
        registry.add("binaryPool", new DataBinaryPool());
        // The cast holds because a DataBinaryPool was registered under this name just above.
        static_cast<DataBinaryPool*>(registry.get("binaryPool"))->add("data", binaryOf({7}));
        EXPECT_EQ(registry.toString(),
                  "DataBinaryPool {\n    num3dObjects = 1\n    data = Binary { size = 1 }\n}\n"
                  "EffectPool {\n}\nEffectPool {\n}\n");
    }
    // Both effect pools print the same line, so this text fixes only that binaryPool goes first,
    // not the order of the two effect pools.
    EXPECT_EQ(out.text(), "[Dispose binaryPool]\n[Dispose effectPool]\n[Dispose effectPool]\n");
}
