/*
 * Checks loading, background decoding and error reports of songs, from memory and from files. The
 * tests feed SoundData a generated WAV ramp, a tiny tracker module, or damaged and meaningless
 * bytes. A load returns 0 on success while decoding may still be running, so the tests wait for a
 * frame or for completion before they read samples. Failed loads are judged by their result and by
 * the reasons in the error text.
 */
#include "../support/ScratchDirectory.h"
#include "../support/TinyModule.h"
#include "time/SoundData.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

namespace {

// At the 8000 Hz used below this lasts 12.5 seconds, the 12500 ms the tests expect.
constexpr int rampFrames = 100000;  // a few decoding blocks and a partial one

// Each frame gets its own value, so a shifted or repeated block shows up. The last one is 99999 *
// 1e-5 = 0.99999, still below full scale.
float ramp(int frame) { return static_cast<float>(frame) * 1e-5f; }

// A float WAV holds the ramp exactly: +ramp on the left, -ramp on the right.
std::string rampSong(const ScratchDirectory& dir) {
    const std::string path = (dir / "ramp.wav").string();
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> samples;
    for (int n = 0; n < rampFrames; ++n) {
        samples.push_back(ramp(n));
        samples.push_back(-ramp(n));
    }
    // This call counts frames, not values: 100000 frames take 200000 floats from the vector.
    sf_writef_float(file, samples.data(), rampFrames);
    // Closing completes the file, so it has to come before the bytes are read back.
    sf_close(file);
    // The file also stays in the directory, where a test can load it by name.
    return ScratchDirectory::read(path);
}

}  // namespace

TEST(SoundData, DecodesInTheBackgroundFromACopyOfTheBytes) {
    ScratchDirectory dir;
    std::string bytes = rampSong(dir);
    SoundData song;
    ASSERT_EQ(song.loadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    EXPECT_EQ(song.getLengthMs(), 12500u);  // announced by the header while decoding
    // Assigning the same length overwrites the characters, so a decoder still reading from this
    // buffer would deliver wrong samples below.
    bytes.assign(bytes.size(), '\0');       // the caller's buffer is free at once
    EXPECT_EQ(song.waitUntilComplete(), 0);
    EXPECT_TRUE(song.isComplete());
    EXPECT_EQ(song.getFrames(), static_cast<uint64_t>(rampFrames));
    EXPECT_EQ(song.getLengthMs(), 12500u);
    // Besides both ends, the frames lie on either side of 32768 and at its double, where a fault
    // at a block boundary could show.
    for (int n : {0, 32767, 32768, 65536, rampFrames - 1}) {
        EXPECT_EQ(song.sample(n, 0), ramp(n)) << n;
        EXPECT_EQ(song.sample(n, 1), -ramp(n)) << n;
    }
    // Reading past the end, before the start or from a third channel yields silence, not an error.
    EXPECT_EQ(song.sample(rampFrames, 0), 0.0f);
    EXPECT_EQ(song.sample(-1, 0), 0.0f);
    EXPECT_EQ(song.sample(0, 2), 0.0f);
}

TEST(SoundData, WaitingForAFrameSeesItDecoded) {
    ScratchDirectory dir;
    rampSong(dir);
    SoundData song;
    ASSERT_EQ(song.loadFile((dir / "ramp.wav").string()), 0);
    song.waitFor(70000);
    // Frame 70000 is the 70001st, so the count has to be greater than the index.
    ASSERT_GT(song.getFrames(), 70000u);
    EXPECT_EQ(song.sample(70000, 1), -ramp(70000));
    // A frame past the end waits only until the song is complete.
    song.waitFor(rampFrames * 2);
    EXPECT_TRUE(song.isComplete());
}

TEST(SoundData, ReloadingOrDestroyingStopsARunningDecode) {
    ScratchDirectory dir;
    const std::string bytes = rampSong(dir);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (int i = 0; i < 20; ++i) {
        SoundData song;
        ASSERT_EQ(song.loadMemory(data, bytes.size()), 0);
        // The second load replaces a song whose decoding may still be running, and the end of the
        // loop body then destroys the new one in the same state. Repeating this varies the timing.
        ASSERT_EQ(song.loadMemory(data, bytes.size()), 0);
    }
    SoundData empty;
    // With nothing loaded there is nothing to wait for, and that counts as success.
    EXPECT_EQ(empty.waitUntilComplete(), 0);
    EXPECT_EQ(empty.getFrames(), 0u);
    const uint8_t garbage[] = {1, 2, 3};
    EXPECT_NE(empty.loadMemory(garbage, sizeof garbage), 0);
    // After a failed load this must return at once; a wait for frame 10 would otherwise hang the
    // test.
    empty.waitFor(10);
    EXPECT_EQ(empty.getLengthMs(), 0u);
}

namespace {

struct ContentCase {
    const char* name;  // the file's name says nothing: the content decides
    // Takes the directory because rampSong has to write a file there first; the other producers
    // ignore it.
    std::string (*content)(const ScratchDirectory&);
    int channels;      // 0: no decoder reads it
    int rate;
    // The start of the text expected after "; " in the error, that is, the second decoder's part.
    const char* moduleReason;
};

std::string module(const ScratchDirectory&) { return tiny_module::bytes(); }
std::string moduleHeaderOnly(const ScratchDirectory&) { return tiny_module::bytes().substr(0, 1000); }
std::string junk(const ScratchDirectory&) { return "this is no song, whatever its name says"; }
std::string nothing(const ScratchDirectory&) { return ""; }

// The same module appears under two extensions and the WAV under a module's extension, so a choice
// made by name would fail here.
const ContentCase contentCases[] = {
    {"tiny.mod", module, 2, 44100, ""},
    {"tiny.wav", module, 2, 44100, ""},
    {"ramp.xm", rampSong, 2, 8000, ""},
    {"junk.xm", junk, 0, 0, "libopenmpt: not a module format it knows"},
    {"cut.mod", moduleHeaderOnly, 0, 0, "libopenmpt: "},
    {"empty.it", nothing, 0, 0, "libopenmpt: "},
};

// The parameter is true for loading from memory and false for loading from a file.
class SoundDataContent : public testing::TestWithParam<bool> {};

}  // namespace

TEST_P(SoundDataContent, PicksTheDecoderByContentAndNamesEachReason) {
    for (const ContentCase& c : contentCases) {
        ScratchDirectory dir;
        const std::string bytes = c.content(dir);
        const std::string path = dir.write(c.name, bytes).string();
        SoundData song;
        const int result = GetParam() ? song.loadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
                                      : song.loadFile(path);
        if (c.channels == 0) {
            EXPECT_NE(result, 0) << c.name;
            // rfind with position 0 matches at the start only, so this is a prefix test. The full
            // text has the form "libsndfile: reason; libopenmpt: reason".
            EXPECT_EQ(song.getLoadError().rfind("libsndfile: ", 0), 0u) << c.name << ": " << song.getLoadError();
            EXPECT_NE(song.getLoadError().find(std::string("; ") + c.moduleReason), std::string::npos)
                << c.name << ": " << song.getLoadError();
            EXPECT_EQ(song.getFrames(), 0u) << c.name;
            continue;
        }
        ASSERT_EQ(result, 0) << c.name << ": " << song.getLoadError();
        EXPECT_EQ(song.getLoadError(), "") << c.name;
        EXPECT_EQ(song.getChannels(), c.channels) << c.name;
        EXPECT_EQ(song.getSampleRate(), c.rate) << c.name;
        EXPECT_EQ(song.waitUntilComplete(), 0) << c.name;
        EXPECT_GT(song.getFrames(), 0u) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(FileOrMemory, SoundDataContent, testing::Bool());

TEST(SoundData, AMissingFileNamesEachDecodersReason) {
    SoundData song;
    EXPECT_NE(song.loadFile("/nonexistent-halvane-dir/song.xm"), 0);
    EXPECT_NE(song.getLoadError().find("libopenmpt: cannot open the file: No such file or directory"),
              std::string::npos)
        << song.getLoadError();
    // A load that works clears the last failure.
    const std::string bytes = tiny_module::bytes();
    ASSERT_EQ(song.loadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    EXPECT_EQ(song.getLoadError(), "");
}

// A module cut anywhere either fails with a reason or plays what is left
// (trackers' custom for missing pattern and sample data), and never reads
// past its end; the header alone is never enough.
TEST(SoundData, AModuleCutAnywhereFailsOrPlaysWhatIsLeft) {
    const std::string bytes = tiny_module::bytes();
    // The first cut is 0, an empty input. The odd step makes the cuts fall on both even and odd
    // offsets.
    for (size_t cut = 0; cut < bytes.size(); cut += 17) {
        SoundData song;
        const int result = song.loadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), cut);
        if (cut < tiny_module::headerBytes) {
            EXPECT_NE(result, 0) << cut;
        }
        if (result != 0) {
            EXPECT_FALSE(song.getLoadError().empty()) << cut;
            continue;
        }
        EXPECT_EQ(song.waitUntilComplete(), 0) << cut;
        // 64 rows of 120 ms make 7680 ms; a shortened module may be shorter but not longer.
        EXPECT_LE(song.getLengthMs(), 64u * 120u) << cut;  // at most the whole pattern
    }
}
