#include "../support/ScratchDirectory.h"
#include "time/SoundData.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

namespace {

constexpr int rampFrames = 100000;  // a few decoding blocks and a partial one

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
    sf_writef_float(file, samples.data(), rampFrames);
    sf_close(file);
    return ScratchDirectory::read(path);
}

}  // namespace

TEST(SoundData, DecodesInTheBackgroundFromACopyOfTheBytes) {
    ScratchDirectory dir;
    std::string bytes = rampSong(dir);
    SoundData song;
    ASSERT_EQ(song.loadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    EXPECT_EQ(song.getLengthMs(), 12500u);  // announced by the header while decoding
    bytes.assign(bytes.size(), '\0');       // the caller's buffer is free at once
    EXPECT_EQ(song.waitUntilComplete(), 0);
    EXPECT_TRUE(song.isComplete());
    EXPECT_EQ(song.getFrames(), static_cast<uint64_t>(rampFrames));
    EXPECT_EQ(song.getLengthMs(), 12500u);
    for (int n : {0, 32767, 32768, 65536, rampFrames - 1}) {
        EXPECT_EQ(song.sample(n, 0), ramp(n)) << n;
        EXPECT_EQ(song.sample(n, 1), -ramp(n)) << n;
    }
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
        ASSERT_EQ(song.loadMemory(data, bytes.size()), 0);
    }
    SoundData empty;
    EXPECT_EQ(empty.waitUntilComplete(), 0);
    EXPECT_EQ(empty.getFrames(), 0u);
    const uint8_t garbage[] = {1, 2, 3};
    EXPECT_NE(empty.loadMemory(garbage, sizeof garbage), 0);
    empty.waitFor(10);
    EXPECT_EQ(empty.getLengthMs(), 0u);
}
