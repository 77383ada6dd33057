/*
 * Loads short generated songs into Music and checks their length, seeking, spectrum and playback
 * position. Sine files are written into a temporary directory when a test first asks for them, and
 * the tracker module is built in memory. Tests take a Music through init, createSound and
 * playPaused before they seek or read a spectrum. The fixture selects a driver that cannot open,
 * so Music falls back to its silent sink unless a playback test names another one.
 */
#include "../support/TinyModule.h"
#include "../support/SineSong.h"
#include "time/Music.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Set before the first test of a suite and deleted with its contents after the last, so paths from
// songPath are good only while a suite runs.
std::string songDir;

struct Format {
    const char* name;
    int format;
    float tolerance;  // lossy formats move the peak a little
};

const Format formats[] = {{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.01f},
                          {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.01f},
                          {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.06f}};

// Written on first use: each test may run in a process of its own.
std::string songPath(const char* extension) {
    const std::string path = songDir + "/sine." + extension;
    for (const Format& f : formats) {
        // Making one side a std::string compares the characters, where two plain pointers would
        // compare addresses. An extension outside the table gets a path but no file.
        if (extension == std::string(f.name) && !std::filesystem::exists(path)) sine_song::write(path, f.format);
    }
    return path;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The first of equal maxima wins, so a silent spectrum gives bin 0.
int peakBin(const std::vector<float>& spectrum) {
    return static_cast<int>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
}

}  // namespace

class MusicTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/music-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // and it holds the real directory name afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        songDir = pattern;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(songDir); }

    // An unknown driver makes opening the device fail, which leaves the silent
    // sink: no sound card needed, and quick. Playback tests also use SDL's
    // dummy driver, which plays without a sound card.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }

    // A failed assertion here ends only this function. The test is marked as failed, but its own
    // body goes on after the call.
    void load(Music& music, const std::string& path) {
        ASSERT_EQ(music.init(), Music::Ok);
        ASSERT_EQ(music.createSound(path), Music::Ok);
        ASSERT_EQ(music.playPaused(), Music::Ok);
    }
};

struct SourceCase {
    Format format;
    bool fromMemory;
};

class MusicSources : public MusicTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(MusicSources, DecodesLengthAndSpectrumPerChannel) {
    const SourceCase& c = GetParam();
    Music music;
    ASSERT_EQ(music.init(), Music::Ok);
    if (c.fromMemory) {
        const std::vector<uint8_t> bytes = readBytes(songPath(c.format.name));
        ASSERT_EQ(music.createSound(bytes.data(), bytes.size()), Music::Ok);
    } else {
        ASSERT_EQ(music.createSound(songPath(c.format.name)), Music::Ok);
    }
    EXPECT_EQ(music.getLengthMs(), 2000u);
    ASSERT_EQ(music.playPaused(), Music::Ok);
    // The spectrum is silent at the very start, so the position moves to the middle of the two
    // seconds first.
    music.setPositionMs(1000);

    // The 5.0 filling shows that getSpectrum really writes zeros for channel 2, which the song
    // does not have, instead of leaving the buffer alone.
    std::vector<float> left(1024), right(1024), absent(1024, 5.0f);
    ASSERT_TRUE(music.getSpectrum(left.data(), 1024, 0));
    ASSERT_TRUE(music.getSpectrum(right.data(), 1024, 1));
    ASSERT_TRUE(music.getSpectrum(absent.data(), 1024, 2));
    EXPECT_EQ(peakBin(left), sine_song::leftBin);
    EXPECT_NEAR(left[sine_song::leftBin], sine_song::leftAmplitude, c.format.tolerance);
    EXPECT_EQ(peakBin(right), sine_song::rightBin);
    EXPECT_NEAR(right[sine_song::rightBin], sine_song::rightAmplitude, c.format.tolerance);
    // Eight bins above the peak there must be almost nothing left, so the tone stays narrow and
    // does not smear over the spectrum.
    EXPECT_LT(left[sine_song::leftBin + 8], 0.01f);
    EXPECT_TRUE(std::all_of(absent.begin(), absent.end(), [](float v) { return v == 0.0f; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicSources,
                         testing::Values(SourceCase{formats[0], false}, SourceCase{formats[1], false},
                                         SourceCase{formats[2], false}, SourceCase{formats[0], true},
                                         SourceCase{formats[1], true}, SourceCase{formats[2], true}));

TEST_F(MusicTest, SpectrumSizesFrom64To8192) {
    Music music;
    load(music, songPath("wav"));
    music.setPositionMs(1000);
    std::vector<float> out(16384, 7.0f);
    // 32 and 16384 are powers of two just outside the range, and 100 is inside it but no power of
    // two. A refused size must leave the buffer as it was.
    for (int count : {32, 100, 16384, 0, -64}) {
        EXPECT_FALSE(music.getSpectrum(out.data(), count, 0)) << count;
        EXPECT_EQ(out[0], 7.0f);
    }
    // The same sine lands in proportionally placed bins at every size.
    for (int count : {64, 512, 8192}) {
        ASSERT_TRUE(music.getSpectrum(out.data(), count, 0)) << count;
        std::vector<float> spectrum(out.begin(), out.begin() + count);
        // leftBin belongs to a size of 1024, so the peak moves to half of it at 512 and to eight
        // times it at 8192. Multiplying first matters in integers, since 512 / 1024 alone would be
        // 0.
        EXPECT_EQ(peakBin(spectrum), sine_song::leftBin * count / 1024) << count;
        EXPECT_NEAR(spectrum[sine_song::leftBin * count / 1024], 1.0f, 0.01f) << count;
        EXPECT_EQ(out[count], 7.0f) << count;  // nothing beyond count is written
    }
}

TEST_F(MusicTest, SpectrumBeforeTheSongStartsIsSilent) {
    Music music;
    load(music, songPath("flac"));
    std::vector<float> out(256, 1.0f);
    // Silence is a valid answer: the call succeeds and overwrites the ones with zeros.
    ASSERT_TRUE(music.getSpectrum(out.data(), 256, 0));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(MusicTest, SeekIsExactAndStopsAtTheEnd) {
    Music music;
    load(music, songPath("wav"));
    EXPECT_EQ(music.getPositionMs(), 0u);
    music.setPositionMs(1500);
    EXPECT_EQ(music.getPositionMs(), 1500u);
    // A position past the end is not refused but moved back to the song's length.
    music.setPositionMs(90000);
    EXPECT_EQ(music.getPositionMs(), 2000u);
}

// At 44.1 kHz most milliseconds fall between two sample frames.
TEST_F(MusicTest, EveryMillisecondSetReadsBackExactly) {
    Music music;
    load(music, songPath("wav"));
    // Rounding down both ways would fail here: 1 ms is 44.1 frames, and frame 44 lies at 0.998 ms,
    // which would read back as 0.
    for (uint32_t ms = 0; ms <= 2000; ++ms) {
        music.setPositionMs(ms);
        ASSERT_EQ(music.getPositionMs(), ms);
    }
}

TEST_F(MusicTest, WithoutSongNothingPlays) {
    Music music;
    ASSERT_EQ(music.init(), Music::Ok);
    EXPECT_NE(music.createSound(songDir + "/missing.ogg"), Music::Ok);
    EXPECT_FALSE(music.hasSound());
    const std::string notSound = songDir + "/text.wav";
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before createSound opens it.
    std::ofstream(notSound) << "not a song";
    EXPECT_NE(music.createSound(notSound), Music::Ok);
    const uint8_t garbage[] = {1, 2, 3};
    EXPECT_NE(music.createSound(garbage, sizeof garbage), Music::Ok);
    EXPECT_EQ(music.playPaused(), Music::NoSound);
    float out[64] = {};
    // 64 is an accepted size, so the refusal comes from the absent song.
    EXPECT_FALSE(music.getSpectrum(out, 64, 0));
    EXPECT_EQ(music.stop(), Music::NotPlaying);
}

// A tracker module plays like any sampled song: its length, seeking and
// the spectrum at the play position, whether it comes from a file or memory.
TEST_F(MusicTest, PlaysATrackerModule) {
    const std::string bytes = tiny_module::bytes();
    const std::string path = songDir + "/tiny.mod";
    std::ofstream(path, std::ios::binary) << bytes;
    for (bool fromMemory : {false, true}) {
        Music music;
        ASSERT_EQ(music.init(), Music::Ok);
        const int result = fromMemory ? music.createSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
                                      : music.createSound(path);
        ASSERT_EQ(result, Music::Ok) << music.getLoadError();
        EXPECT_EQ(music.getLengthMs(), tiny_module::lengthMs);  // the module's own length
        ASSERT_EQ(music.playPaused(), Music::Ok);
        music.setPositionMs(1000);
        EXPECT_EQ(music.getPositionMs(), 1000u);

        std::vector<float> left(1024), right(1024);
        ASSERT_TRUE(music.getSpectrum(left.data(), 1024, 0));
        ASSERT_TRUE(music.getSpectrum(right.data(), 1024, 1));
        // The tone's bin depends on the sample rate of the decoded sound, so it is worked out from
        // the loaded song.
        const int bin = tiny_module::toneBin(1024, music.getSound()->getSampleRate());
        EXPECT_EQ(peakBin(left), bin);
        EXPECT_GT(left[bin], 0.1f);
        EXPECT_LT(right[bin], left[bin] * 0.5f);  // the first channel is panned left

        // Decoded whole, the song ends with its last row.
        EXPECT_EQ(music.getSound()->waitUntilComplete(), 0);
        // Asked again once waitUntilComplete has returned, so the length given right after loading
        // and the one after decoding must agree.
        EXPECT_EQ(music.getLengthMs(), tiny_module::lengthMs);
        music.setPositionMs(90000);
        EXPECT_EQ(music.getPositionMs(), music.getLengthMs());
    }
}

struct DriverCase {
    const char* driver;
    // What usesDevice has to report once a song is loaded under this driver.
    bool device;
};

class MusicPlayback : public MusicTest, public testing::WithParamInterface<DriverCase> {};

TEST_P(MusicPlayback, PositionAdvancesWhilePlayingAndHoldsWhilePaused) {
    // Replaces the driver name from SetUp. It has to come before load, because the device is
    // already chosen when load returns.
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    Music music;
    load(music, songPath("ogg"));
    EXPECT_EQ(music.usesDevice(), GetParam().device);
    music.setPositionMs(200);
    SDL_Delay(100);
    EXPECT_EQ(music.getPositionMs(), 200u);  // paused

    music.setPaused(false);
    SDL_Delay(300);
    const uint32_t playing = music.getPositionMs();
    // Playback started at 200 ms and slept for 300, so about 500 is expected. The bounds are wide
    // because a sleep may run longer than asked and a device needs time to start.
    EXPECT_GE(playing, 300u);
    EXPECT_LE(playing, 1500u);

    music.setPaused(true);
    const uint32_t paused = music.getPositionMs();
    SDL_Delay(150);
    // The position must stay at the value read just after pausing, although 150 ms have gone by.
    EXPECT_EQ(music.getPositionMs(), paused);
    music.update();
    EXPECT_EQ(music.stop(), Music::Ok);
    // The first stop ended playback, so a second one has nothing to stop and says so.
    EXPECT_EQ(music.stop(), Music::NotPlaying);
}

INSTANTIATE_TEST_SUITE_P(Drivers, MusicPlayback,
                         testing::Values(DriverCase{"dummy", true}, DriverCase{"no-such-driver", false}));

TEST_F(MusicTest, SilentSinkStopsAtTheEndOfTheSong) {
    Music music;
    load(music, songPath("wav"));
    // Only 50 ms of the song are left and the sleep lasts at least 120, so a clock that ran on
    // freely would read about 2070. The position has to stay at the song's end.
    music.setPositionMs(1950);
    music.setPaused(false);
    SDL_Delay(120);
    music.update();
    EXPECT_EQ(music.getPositionMs(), 2000u);
}
