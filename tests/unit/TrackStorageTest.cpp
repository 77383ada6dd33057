/*
 * Round-trips keyframe tracks through a temporary directory and checks how missing or damaged data
 * is read. One group of tests writes the container from makeProduction and reads it back; another
 * lays out index.list and track.data by hand to reach the error paths. The reader builds the
 * tracks that the effects in Instances declare and links them to those effects. The packed form
 * goes through buildContainer, the form with one file per track through buildContainerFromFiles,
 * and both are held to the same expectProduction. Log text is captured because the messages are
 * part of the expected result.
 */
#include "core/Effect.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "time/TrackContainer.h"
#include "time/TrackStorage.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only the address of this byte matters: it gives a unique non-null pointer to compare with, so no
// graphics context is needed. It must not be dereferenced as a frame buffer.
char glowMarker;
FrameBufferObject* const glowFbo = reinterpret_cast<FrameBufferObject*>(&glowMarker);

// Returns null for "ghost" and "screen" alike, so the tests can tell an unresolved target from a
// resolved one.
FrameBufferObject* findGlowOnly(const std::string& name) { return name == "glow" ? glowFbo : nullptr; }

// Instances as the effect pool hands them over: names in order, each with its
// declared tracks.
struct Instances {
    // Runs parallel to effects: index i in both belongs to the same instance, so entries must be
    // added through add().
    std::vector<std::string> names;
    // Held by pointer so that an Effect keeps its address when the vector grows.
    std::vector<std::unique_ptr<Effect>> effects;

    void add(const std::string& name, const std::vector<std::string>& tracks) {
        names.push_back(name);
        effects.push_back(std::make_unique<Effect>());
        for (const std::string& track : tracks) effects.back()->declareTrack(track);
    }
    // The pointers do not own the effects and are valid only while this Instances lives, so it has
    // to outlast the reading and the checks.
    std::vector<Effect*> pointers() const {
        std::vector<Effect*> result;
        for (const auto& effect : effects) result.push_back(effect.get());
        return result;
    }
};

std::unique_ptr<TrackSet> makeSet(const std::string& name, int32_t priority,
                                  const std::vector<StartStopKeyframe>& switches,
                                  const std::vector<std::pair<std::string, std::vector<InterpolateKeyframe>>>& values) {
    auto set = std::make_unique<TrackSet>(name);
    auto startStop = std::make_unique<TrackStartStop>(priority);
    for (const StartStopKeyframe& k : switches) startStop->addKeyframe(k);
    // Ownership moves to the set here, so the switch keyframes have to be added before this line.
    set->setStartStop(std::move(startStop));
    for (const auto& [trackName, keyframes] : values) {
        auto track = std::make_unique<TrackInterpolate>(trackName);
        for (const InterpolateKeyframe& k : keyframes) track->addKeyframe(k);
        set->addTrack(std::move(track));
    }
    return set;
}

// Instance "intro" draws into "glow" and into "ghost" (no such object), then
// to the screen; "outro" has an odd switch kind and a value track with every
// interpolation kind.
TrackContainer makeProduction() {
    // The container is filled with values that are easy to lose in storage: an unresolvable
    // target, a track without keyframes, numbers outside the named kinds and the largest 32-bit
    // row.
    TrackContainer container;
    container.addTrackSet(makeSet("intro", 0,
                                  {{0, StartKeyframe, "glow", glowFbo},
                                   {10, StopKeyframe, "screen", nullptr},
                                   {20, StartKeyframe, "ghost", nullptr},
                                   {30, StopKeyframe, "screen", nullptr},
                                   {40, StartKeyframe, "screen", nullptr}},
                                  {{"alpha", {{0, 0.0f, Linear}, {10, 1.0f, Hold}}}, {"beta", {}}}));
    // Switch kind 7 and interpolation 9 have to survive as plain numbers. Row 4294967295 is the
    // uint32_t maximum and would turn into -1 if handled as a signed value, and 1e-7f would become
    // 0 if written with six decimals.
    container.addTrackSet(
        makeSet("outro", 1, {{5, StartKeyframe, "screen", nullptr}, {9, 7, "screen", nullptr}},
                {{"size", {{0, -2.5f, EaseOut}, {3, 1e-7f, EaseIn}, {4, 3.25f, Quadratic}, {4294967295u, 8.0f, 9}}}}));
    return container;
}

// Works for switch and value keyframes alike, since both have a row. Comparing whole row lists
// checks count and order at once.
template <class K>
std::vector<uint32_t> rowsOf(const std::vector<K>& keyframes) {
    std::vector<uint32_t> rows;
    for (const K& k : keyframes) rows.push_back(k.row);
    return rows;
}

class TrackStorageTest : public testing::Test {
protected:
    void SetUp() override {
        setResourceMode(Files);
        char pattern[] = "/tmp/trackstorage-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why pattern is a writable array and
        // not a pointer to a literal. If it fails, the test body is skipped.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The packed reader joins the directory and the file names directly.
    std::unique_ptr<TrackContainer> readPacked(const Instances& instances, bool lookup = true) {
        TrackStorage storage(dir + "/");
        if (lookup) storage.setTargetLookup(findGlowOnly);
        // The storage ends with this call while the container lives on, so whatever the tests
        // check afterwards has to stand without it.
        return storage.buildContainer(instances.names, instances.pointers());
    }

    void writeBytes(const std::string& name, FileBuffer& content) {
        FileBuffer file(dir + "/" + name, FileBuffer::Write);
        // The string is built from a byte range, not from a C string, so zero bytes inside the
        // binary data are kept.
        file.appendString(std::string(content.bytes().begin(), content.bytes().end()));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.save());
    }

    std::string dir;
};

// Expects a container read with findGlowOnly as lookup: "ghost" must have become "screen", which
// would not hold for one read without a lookup.
void expectProduction(const TrackContainer& container) {
    const TrackSet* intro = container.getTrackSet("intro");
    const TrackSet* outro = container.getTrackSet("outro");
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(outro, nullptr);
    const auto& switches = intro->getStartStop().getKeyframes();
    // Has to be fatal, because the lines below index up to switches[4].
    ASSERT_EQ(rowsOf(switches), (std::vector<uint32_t>{0, 10, 20, 30, 40}));
    EXPECT_EQ(switches[0].target, "glow");
    EXPECT_EQ(switches[0].targetFbo, glowFbo);
    EXPECT_EQ(switches[2].target, "screen");  // "ghost" names no object
    EXPECT_EQ(switches[2].targetFbo, nullptr);
    EXPECT_EQ(switches[4].target, "screen");
    EXPECT_EQ(intro->getStartStop().getPriority(), 0);
    EXPECT_EQ(outro->getStartStop().getPriority(), 1);
    // An unknown switch kind is passed through, neither rejected nor mapped to start or stop.
    EXPECT_EQ(outro->getStartStop().getKeyframes()[1].kind, 7);

    ASSERT_EQ(intro->getTrackCount(), 2);
    EXPECT_EQ(intro->getTrackAt(0).getName(), "alpha");
    EXPECT_EQ(intro->getTrackAt(1).getName(), "beta");
    EXPECT_EQ(intro->getTrack("alpha")->getKeyframes()[1].interpolation, Hold);
    EXPECT_TRUE(intro->getTrack("beta")->getKeyframes().empty());
    const auto& size = outro->getTrack("size")->getKeyframes();
    ASSERT_EQ(rowsOf(size), (std::vector<uint32_t>{0, 3, 4, 4294967295u}));
    EXPECT_EQ(size[0].value, -2.5f);
    // Exact comparison is intended: the value is stored and read, not computed, so it must come
    // back unchanged.
    EXPECT_EQ(size[1].value, 1e-7f);
    EXPECT_EQ(size[3].interpolation, 9u);
}

}  // namespace

TEST_F(TrackStorageTest, PackedRoundTrip) {
    // The writer puts a separator after the directory itself, so it gets the bare path, while
    // readPacked has to append the slash.
    TrackStorage writer(dir);
    ASSERT_TRUE(writer.writeIndex(makeProduction()));
    Instances instances;
    instances.add("intro", {"alpha", "beta"});
    instances.add("outro", {"size"});
    CaptureLog captured;
    auto container = readPacked(instances);
    const std::string log = captured.take();
    // Comparing the whole log fixes the order, each instance's start/stop track before its value
    // tracks, and also shows that nothing else was reported.
    EXPECT_EQ(log,
              "Loading 'intro.track' (0)\nLoading 'intro.alpha'\nLoading 'intro.beta'\n"
              "Loading 'outro.track' (1)\nLoading 'outro.size'\n");
    expectProduction(*container);
    // The effects receive pointers to the container's own sets and tracks, not copies, so edits in
    // the container reach them and it must outlive their use.
    EXPECT_EQ(instances.effects[0]->getTrackSet(), container->getTrackSet("intro"));
    EXPECT_EQ(instances.effects[1]->getTrack("size"), container->getTrackSet("outro")->getTrack("size"));
}

TEST_F(TrackStorageTest, OneFilePerTrackRoundTrip) {
    TrackStorage storage(dir);
    ASSERT_TRUE(storage.writeFiles(makeProduction()));
    // Value tracks are named instance.track.track, here "outro" and "size"; the start/stop track
    // is just instance.track.
    EXPECT_TRUE(std::filesystem::exists(dir + "/outro.size.track"));
    Instances instances;
    instances.add("intro", {"alpha", "beta"});
    instances.add("outro", {"size"});
    storage.setTargetLookup(findGlowOnly);
    CaptureLog quiet;
    // The same storage with the bare directory serves for writing and reading, unlike the packed
    // form, where the reader needs the trailing slash.
    auto container = storage.buildContainerFromFiles(instances.names, instances.pointers());
    expectProduction(*container);
}

TEST_F(TrackStorageTest, WithoutLookupTargetsStayAsWritten) {
    ASSERT_TRUE(TrackStorage(dir).writeIndex(makeProduction()));
    Instances instances;
    instances.add("intro", {});
    CaptureLog quiet;
    // With no lookup nothing is resolved or replaced: "glow" has a null buffer but keeps its name,
    // and "ghost" is not turned into "screen".
    auto container = readPacked(instances, false);
    const auto& switches = container->getTrackSet("intro")->getStartStop().getKeyframes();
    EXPECT_EQ(switches[0].target, "glow");
    EXPECT_EQ(switches[0].targetFbo, nullptr);
    EXPECT_EQ(switches[2].target, "ghost");
    EXPECT_EQ(switches[4].target, "screen");
}

TEST_F(TrackStorageTest, UnknownInstancesAndTracksAreDummies) {
    ASSERT_TRUE(TrackStorage(dir).writeIndex(makeProduction()));
    Instances instances;
    // "gamma" is declared but not stored, while "alpha" is stored for "intro" but not declared.
    // The first becomes an empty track, the second is left out.
    instances.add("intro", {"gamma"});
    instances.add("stranger", {"alpha"});
    CaptureLog captured;
    TrackStorage storage(dir + "/");
    // Adds the raw string and keyframe lines checked below; the exact log in PackedRoundTrip shows
    // that they are absent by default.
    storage.setVerbose(true);
    auto container = storage.buildContainer(instances.names, instances.pointers());
    const std::string log = captured.take();
    EXPECT_NE(log.find("-> 'intro.gamma.track' do not exit. Creating dummy.\n"), std::string::npos);
    EXPECT_NE(log.find("Track 'stranger' do not exit. Creating dummy.\n"), std::string::npos);
    EXPECT_NE(log.find("Raw string = 'glow'\n"), std::string::npos);
    EXPECT_NE(log.find("keyframe 0 : 1, glow\n"), std::string::npos);
    const TrackSet* stranger = container->getTrackSet("stranger");
    EXPECT_TRUE(stranger->getStartStop().getKeyframes().empty());
    EXPECT_TRUE(stranger->getTrack("alpha")->getKeyframes().empty());
    // The dummy comes first in the drawing order and is never drawn.
    EXPECT_EQ(container->getDrawingOrder().front()->getName(), "stranger");
    // The container follows the declarations of the effects, so stored data alone does not create
    // a track.
    EXPECT_EQ(container->getTrackSet("intro")->getTrack("alpha"), nullptr);
}

TEST_F(TrackStorageTest, MissingFilesMakeEveryTrackEmptyWithOneMessage) {
    Instances instances;
    instances.add("a", {"x"});
    instances.add("b", {});
    CaptureLog captured;
    auto container = readPacked(instances);
    // An exact match, so two instances and a value track still give a single message, not one for
    // each track.
    EXPECT_EQ(captured.take(),
              "Track data missing: cannot load '" + dir + "/index.list'. Every track is empty.\n");
    EXPECT_EQ(container->getSets().size(), 2u);
    EXPECT_TRUE(container->getTrackSet("a")->getTrack("x")->getKeyframes().empty());
    // Scheduling over empty tracks has to work and leave nothing active.
    container->schedule(0, 0, 0);
    EXPECT_TRUE(container->getActive().empty());
}

TEST_F(TrackStorageTest, DirectoryIsJoinedWithoutSeparatorByThePackedReader) {
    TrackStorage writer(dir);
    ASSERT_TRUE(writer.writeIndex(makeProduction()));
    // The reader below gets a path ending in "tracks" and joins it directly: "tracks" +
    // "index.list" gives "tracksindex.list". The files are renamed to match.
    std::filesystem::rename(dir + "/index.list", dir + "/tracksindex.list");
    std::filesystem::rename(dir + "/track.data", dir + "/trackstrack.data");
    Instances instances;
    instances.add("outro", {"size"});
    CaptureLog quiet;
    auto container = TrackStorage(dir + "/tracks").buildContainer(instances.names, instances.pointers());
    // Four keyframes prove that the renamed files were found; a failed load would have given an
    // empty track.
    EXPECT_EQ(container->getTrackSet("outro")->getTrack("size")->getKeyframes().size(), 4u);
}

// Hand-made files for instance "a" with value track "x".
struct BadCase {
    const char* what;
    // A vector, not a map, because the order in the file and duplicate names are part of what is
    // tested.
    std::vector<std::pair<std::string, int32_t>> index;  // entries of index.list
    // A word takes four bytes, so an offset of 16 in the index points at word 4.
    std::vector<int32_t> data;                           // words of track.data
    std::string tail;                                    // raw bytes after the words
    // The expected counts after reading; a block that is reported as bad counts 0.
    size_t startStopKeyframes;
    size_t valueKeyframes;
    std::string message;  // expected in the log; empty for none
};

// Adds the parameter to the plain fixture, so each case runs with its own temporary directory.
class TrackStorageBadFiles : public TrackStorageTest, public testing::WithParamInterface<BadCase> {};

TEST_P(TrackStorageBadFiles, AreReportedAndReadAsEmptyTracks) {
    const BadCase& c = GetParam();
    // These buffers are only assembled in memory; writeBytes copies their bytes into the test
    // directory. The index is a count, then for each entry a name, a zero byte and a 32-bit
    // offset.
    FileBuffer index("index");
    index.appendInt(static_cast<int32_t>(c.index.size()));
    for (const auto& [name, offset] : c.index) {
        index.appendString(name);
        index.appendByte(0);
        index.appendInt(offset);
    }
    FileBuffer data("data");
    for (int32_t word : c.data) data.appendInt(word);
    data.appendString(c.tail);
    writeBytes("index.list", index);
    writeBytes("track.data", data);

    Instances instances;
    instances.add("a", {"x"});
    CaptureLog captured;
    auto container = readPacked(instances);
    const std::string log = captured.take();
    const TrackSet* set = container->getTrackSet("a");
    EXPECT_EQ(set->getStartStop().getKeyframes().size(), c.startStopKeyframes) << c.what;
    EXPECT_EQ(set->getTrack("x")->getKeyframes().size(), c.valueKeyframes) << c.what;
    // Only "Bad track data" is ruled out here, so other messages, such as those about loading or
    // dummies, may still appear.
    if (c.message.empty()) {
        EXPECT_EQ(log.find("Bad track data"), std::string::npos) << c.what << "\n" << log;
    } else {
        EXPECT_NE(log.find(c.message), std::string::npos) << c.what << "\n" << log;
    }
}

// A good value block for "a.x" at offset 0: one keyframe.
const std::vector<int32_t> goodValues = {1, 5, Linear, 0x3f800000};

// A value block is a count, then row, interpolation and float bits per keyframe: goodValues is 4
// words, 16 bytes, so a start/stop block placed after it begins at 16. That block has one word
// ahead of its count, then row, kind and a zero-terminated target. In {3, 1, 7, StartKeyframe} the
// count is 1 and the row 7; the tail "glo" has no zero and is truncated, while a single zero byte
// completes the keyframe. A bad block is dropped whole: with count 5 and room for one keyframe,
// none is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackStorageBadFiles,
    testing::Values(
        BadCase{"start/stop offset past the end",
                {{"a.track", 1000}, {"a.x.track", 0}},
                goodValues,
                "",
                0,
                1,
                "'a.track' starts at offset 1000, outside the 16 bytes of track.data"},
        BadCase{"negative offset", {{"a.x.track", -4}}, goodValues, "", 0, 0, "'a.x.track' starts at offset -4"},
        BadCase{"start/stop count beyond the data",
                {{"a.x.track", 0}, {"a.track", 16}},
                {1, 5, Linear, 0x3f800000, 3, 1000000, 1, 0},
                "",
                0,
                1,
                "'a.track' counts 1000000 keyframes, more than the data holds"},
        BadCase{"start target without its terminating zero",
                {{"a.x.track", 0}, {"a.track", 16}},
                {1, 5, Linear, 0x3f800000, 3, 1, 7, StartKeyframe},
                "glo",
                0,
                1,
                "'a.track' is truncated"},
        BadCase{"second keyframe cut short",
                {{"a.track", 0}},
                {3, 2, 7, StartKeyframe, 0, 9},
                "",
                0,
                0,
                "'a.track' is truncated"},
        BadCase{"value count beyond the data",
                {{"a.x.track", 0}},
                {5, 1, 0, 0},
                "",
                0,
                0,
                "'a.x.track' counts 5 keyframes, more than the data holds"},
        BadCase{"value block header cut short", {{"a.x.track", 2}}, {0}, "", 0, 0, "'a.x.track' is truncated"},
        BadCase{"negative counts are empty tracks", {{"a.track", 0}, {"a.x.track", 8}}, {4, -5, -1}, "", 0, 0, ""},
        BadCase{"later duplicate entry wins", {{"a.x.track", 100}, {"a.x.track", 0}}, goodValues, "", 0, 1, ""},
        BadCase{"good blocks after a bad one still read",
                {{"a.track", 16}, {"a.x.track", 0}},
                {1, 5, Linear, 0x3f800000, 3, 1, 7, StartKeyframe},
                std::string("\0", 1),
                1,
                1,
                ""}));

TEST_F(TrackStorageTest, TruncatedIndexKeepsItsCompleteEntries) {
    FileBuffer index("index");
    // Announces three entries although only one is complete, so the reader must stop at the end of
    // the data and not trust the count.
    index.appendInt(3);
    index.appendString("a.x.track");
    index.appendByte(0);
    index.appendInt(0);
    index.appendString("a.tra");  // cut inside the second name
    FileBuffer data("data");
    for (int32_t word : goodValues) data.appendInt(word);
    writeBytes("index.list", index);
    writeBytes("track.data", data);
    Instances instances;
    instances.add("a", {"x"});
    CaptureLog captured;
    auto container = readPacked(instances);
    const std::string log = captured.take();
    EXPECT_NE(log.find("index.list' is truncated after 1 of 3 entries"), std::string::npos) << log;
    // The entry before the cut still leads to its block, so a damaged index does not cost the
    // tracks already listed.
    EXPECT_EQ(container->getTrackSet("a")->getTrack("x")->getKeyframes().size(), 1u);
}

TEST_F(TrackStorageTest, EmptyIndexFileIsReported) {
    FileBuffer empty("empty");
    // A file that exists but holds no bytes gets its own message, different from the one for a
    // file that cannot be loaded.
    writeBytes("index.list", empty);
    writeBytes("track.data", empty);
    Instances instances;
    instances.add("a", {});
    CaptureLog captured;
    auto container = readPacked(instances);
    EXPECT_NE(captured.take().find("index.list' is truncated: it has no entry count"),
              std::string::npos);
    EXPECT_TRUE(container->getTrackSet("a")->getStartStop().getKeyframes().empty());
}

TEST_F(TrackStorageTest, WritersReportAnUnwritableDirectory) {
    // This subdirectory is not created, so opening the first file fails. The error names that
    // file: index.list for the packed form, the first set's start/stop file for the other, and the
    // later error replaces the earlier one.
    TrackStorage storage(dir + "/missing");
    EXPECT_FALSE(storage.writeIndex(makeProduction()));
    EXPECT_EQ(storage.getError(), "Cannot write track file '" + dir + "/missing/index.list'");
    EXPECT_FALSE(storage.writeFiles(makeProduction()));
    EXPECT_EQ(storage.getError(), "Cannot write track file '" + dir + "/missing/intro.track'");
}
