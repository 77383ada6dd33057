#include "../support/ScratchDirectory.h"
#include "../support/TinyModule.h"
#include "capture/MusicCut.h"
#include "time/SoundData.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A stereo song whose left sample n is n / 10000 and right sample -n / 10000,
// so every sample of a cut tells where in the song it came from.
bool writeRamp(const std::string& path, int rate, int frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> samples;
    for (int n = 0; n < frames; ++n) {
        samples.push_back(n / 10000.0f);
        samples.push_back(-n / 10000.0f);
    }
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

std::vector<float> readAll(const std::string& path, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

}  // namespace

TEST(MusicCut, SamplesOfARange) {
    EXPECT_EQ(MusicCut::firstSample(1500, 8000), 12000u);
    EXPECT_EQ(MusicCut::firstSample(1, 44100), 44u);  // as the music layer seeks
    EXPECT_EQ(MusicCut::sampleCount(20, 10, 8000), 16000u);
    EXPECT_EQ(MusicCut::sampleCount(60, 60, 44100), 44100u);
    EXPECT_EQ(MusicCut::sampleCount(1, 60, 44100), 735u);
    EXPECT_EQ(MusicCut::sampleCount(7, 30, 44100), 10290u);
}

// The cut starts where frame 0's time plays in the song, lasts as long as
// the frames, and is silent past the song's end.
TEST(MusicCut, WritesTheRangeOfTheSongPaddedWithSilence) {
    ScratchDirectory dir;
    setenv("TMPDIR", dir.path().c_str(), 1);
    const std::string songPath = (dir / "ramp.wav").string();
    ASSERT_TRUE(writeRamp(songPath, 8000, 8000));
    SoundData song;
    ASSERT_EQ(song.loadFile(songPath), 0);

    std::string cutPath;
    {
        MusicCut cut;
        // 0.75 s from 0.5 s: samples 4000..9999 of an 8000-sample song.
        ASSERT_TRUE(cut.write(song, 500, 3, 4)) << cut.getError();
        cutPath = cut.getPath();
        EXPECT_EQ(std::filesystem::path(cutPath).parent_path(), dir.path());
        SF_INFO info;
        const std::vector<float> samples = readAll(cutPath, info);
        EXPECT_EQ(info.samplerate, 8000);
        EXPECT_EQ(info.channels, 2);
        ASSERT_EQ(info.frames, 6000);
        for (int n : {0, 1, 3999}) {
            EXPECT_NEAR(samples[2 * n], (4000 + n) / 10000.0f, 1.0f / 16384) << n;
            EXPECT_NEAR(samples[2 * n + 1], -(4000 + n) / 10000.0f, 1.0f / 16384) << n;
        }
        for (int n : {4000, 5999}) {
            EXPECT_EQ(samples[2 * n], 0.0f) << n;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(cutPath));
    unsetenv("TMPDIR");
}

// The encoder gets a module as the PCM the demo plays, like any other song.
TEST(MusicCut, WritesATrackerModuleAsDecodedSamples) {
    ScratchDirectory dir;
    setenv("TMPDIR", dir.path().c_str(), 1);
    const std::string module = tiny_module::bytes();
    SoundData song;
    ASSERT_EQ(song.loadMemory(reinterpret_cast<const uint8_t*>(module.data()), module.size()), 0);
    MusicCut cut;
    // One second from 0.5 s at 10 frames per second.
    ASSERT_TRUE(cut.write(song, 500, 10, 10)) << cut.getError();
    SF_INFO info;
    const std::vector<float> samples = readAll(cut.getPath(), info);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.samplerate, song.getSampleRate());
    EXPECT_EQ(info.channels, 2);
    ASSERT_EQ(info.frames, song.getSampleRate());
    float loudest = 0.0f;
    for (int n = 0; n < info.frames; n += 97) {
        for (int c = 0; c < 2; ++c) {
            const float played = song.sample(song.getSampleRate() / 2 + n, c);
            EXPECT_NEAR(samples[static_cast<size_t>(2 * n + c)], played, 1.0f / 16384) << n;
            loudest = std::max(loudest, std::abs(played));
        }
    }
    EXPECT_GT(loudest, 0.1f);
    unsetenv("TMPDIR");
}

TEST(MusicCut, ReportsATemporaryDirectoryItCannotUse) {
    setenv("TMPDIR", "/nonexistent-halvane-dir", 1);
    SoundData song;
    MusicCut cut;
    EXPECT_FALSE(cut.write(song, 0, 10, 10));
    EXPECT_NE(cut.getError().find("/nonexistent-halvane-dir"), std::string::npos) << cut.getError();
    EXPECT_TRUE(cut.getPath().empty());
    unsetenv("TMPDIR");
}
