/*
 * Checks the clock that follows a song: loading, seeking, playing, pausing, spectrum and release.
 * Time comes from a tick counter that the tests move by hand, and sound goes to a silent sink, so
 * results don't depend on the machine's speed or audio device. The song is generated in a
 * temporary directory shared by the tests of a suite. A second fixture packs the same song into an
 * archive and loads it from there. Most tests create a timer, initialise it and then ask it for
 * time or samples.
 */
#include "../support/SineSong.h"
#include "resources/ResourceAccess.h"
#include "time/FMODTimer.h"

#include "../support/CaptureLog.h"
#include "../support/TinyModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by all timers here and moved only by the tests. SetUp puts it back to 10000, so no test
// depends on the one before.
uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

// A file that can't be opened gives an empty vector, not an error.
std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// A 7z archive holding one entry, written with libarchive.
bool writeArchive(const std::string& archivePath, const std::string& entryName, const std::vector<char>& bytes) {
    archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    bool ok = archive_write_open_filename(writer, archivePath.c_str()) == ARCHIVE_OK;
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, entryName.c_str());
    // The size has to be known before the header is written.
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // After a failure the remaining writes are skipped, but the entry and the writer are still
    // freed below.
    ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK;
    ok = ok && archive_write_data(writer, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
    archive_entry_free(entry);
    // The call stands before "&& ok" so that the archive is closed even after a failure. Closing
    // also finishes the 7z file, so its result counts towards success.
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

// Index of the largest of the first count values, or the first of them if several are equal. The
// vector must hold at least count values.
int peakBin(const std::vector<float>& spectrum, int count) {
    return static_cast<int>(std::max_element(spectrum.begin(), spectrum.begin() + count) - spectrum.begin());
}

}  // namespace

class FMODTimerTest : public testing::Test {
protected:
    // Runs once for each suite, not for each test, so the song is encoded only once. The derived
    // fixtures are suites of their own, so each of them gets a new directory and song.
    static void SetUpTestSuite() {
        // mkdtemp writes the final name into this array, so it can't be a pointer to a literal.
        char pattern[] = "/tmp/fmodtimer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_TRUE(sine_song::write(dir + "/sine.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // the silent sink
        setResourceMode(Files);
        // Not 0, so that a raw tick value can't pass for a song time.
        fakeNow = 10000;
    }

    // The tick source is replaced before the timer is handed out, so init already runs on the fake
    // clock.
    std::unique_ptr<FMODTimer> makeTimer(const std::string& file, int rowRate = 20) {
        auto timer = std::make_unique<FMODTimer>(file, rowRate);
        timer->setTickSource(fakeTicks);
        return timer;
    }

    // Initialises and returns what init printed.
    std::string init(FMODTimer& timer, bool expected = true) {
        CaptureLog captured;
        EXPECT_EQ(timer.init(), expected);
        return captured.take();
    }

    static std::string dir;
};

std::string FMODTimerTest::dir;

TEST_F(FMODTimerTest, InitLoadsTheSongPausedAtTheStart) {
    // A row lasts 1000 / rowRate ms in whole milliseconds. At 20 that is 50 ms, so 2000 ms hold 40
    // rows; at 30 it is 33 ms, and 2000 / 33 gives 60.
    for (const auto& [rowRate, rows] : {std::pair{20, 40u}, std::pair{30, 2000u / 33}}) {
        auto timer = makeTimer(dir + "/sine.ogg", rowRate);
        EXPECT_NE(init(*timer).find("Fmod Version = 65536\n"), std::string::npos);
        EXPECT_EQ(timer->getLength(), 2000u);
        EXPECT_EQ(timer->getRowCount(), rows);
        EXPECT_TRUE(timer->isPaused());
        // Moving the ticks while paused must not move the song time.
        fakeNow += 500;
        EXPECT_EQ(timer->getTime(), 0u);
        EXPECT_EQ(timer->getError(), "");
    }
}

TEST_F(FMODTimerTest, SetTimeSeeksTheSongAndPlayFollowsIt) {
    auto timer = makeTimer(dir + "/sine.ogg");
    init(*timer);
    // Seeking works while paused, and it moves both the clock and the music.
    timer->setTime(1000);
    EXPECT_EQ(timer->getTime(), 1000u);
    EXPECT_EQ(timer->getMusic()->getPositionMs(), 1000u);

    fakeNow = 20000;
    timer->play();
    EXPECT_FALSE(timer->isPaused());
    EXPECT_NEAR(timer->getTime(), 1000, 20);  // the song's position when it started
    // The exact start may be a few milliseconds off, hence the tolerance above. From here on the
    // clock advances by ticks alone, so later checks can be exact against this value.
    const uint32_t started = timer->getTime();
    fakeNow += 16;
    EXPECT_EQ(timer->getTime(), started + 16);
    EXPECT_EQ(timer->frameDelta(timer->getTime()), 16);

    timer->pause();
    const uint32_t songAtPause = timer->getMusic()->getPositionMs();
    fakeNow += 1000;
    EXPECT_EQ(timer->getTime(), started + 16);
    // The time has not changed since the last call, so the delta is 0 although 1000 ticks have
    // passed.
    EXPECT_EQ(timer->frameDelta(timer->getTime()), 0);
    EXPECT_EQ(timer->getMusic()->getPositionMs(), songAtPause);
    timer->update();
}

struct KindCase {
    int kind;
    int peak;  // -1: nothing written
    float magnitude;
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class FMODTimerSpectrum : public FMODTimerTest, public testing::WithParamInterface<KindCase> {};

TEST_P(FMODTimerSpectrum, Kinds) {
    auto timer = makeTimer(dir + "/sine.ogg");
    init(*timer);
    timer->setTime(1000);
    // One element more than requested. It must still be -1 afterwards, which shows that nothing
    // was written past the 1024 values.
    std::vector<float> out(1025, -1.0f);
    timer->getSpectrum(GetParam().kind, 1024, out.data());
    EXPECT_EQ(out[1024], -1.0f);
    // Kinds 5 and -1 are unknown and must leave the buffer as it was.
    if (GetParam().peak < 0) {
        EXPECT_EQ(out[0], -1.0f);
        return;
    }
    EXPECT_EQ(peakBin(out, 1024), GetParam().peak);
    EXPECT_NEAR(out[static_cast<size_t>(GetParam().peak)], GetParam().magnitude, 0.06f);
}

// The test song is stereo: channel offset 2 reads as zeros, so kind 2 is the
// left spectrum and kind 3 half of it.
INSTANTIATE_TEST_SUITE_P(Cases, FMODTimerSpectrum,
                         testing::Values(KindCase{0, sine_song::leftBin, 1.0f}, KindCase{1, sine_song::rightBin, 0.5f},
                                         KindCase{2, sine_song::leftBin, 1.0f}, KindCase{3, sine_song::leftBin, 0.5f},
                                         KindCase{5, -1, 0}, KindCase{-1, -1, 0}));

TEST_F(FMODTimerTest, CombinedKindsNeverReadPastTheirWorkBuffers) {
    auto timer = makeTimer(dir + "/sine.ogg");
    init(*timer);
    std::vector<float> out(16384, -1.0f);
    timer->getSpectrum(3, 16384, out.data());
    // A combined kind asked for this many values writes nothing at the start of the buffer, so the
    // request is dropped rather than partly filled.
    EXPECT_EQ(out[0], -1.0f);
}

TEST_F(FMODTimerTest, MissingFileFailsWithTheLoadError) {
    auto timer = makeTimer(dir + "/missing.ogg");
    const std::string log = init(*timer, false);
    EXPECT_NE(log.find("Failed to create sound sysmte sound! Error code: "), std::string::npos) << log;
    EXPECT_EQ(timer->getError(), "FMOD Init : Failed to load soundfile!");
    // Nothing was started, so shutting down reports it.
    timer->release();
    // A failed init leaves nothing to shut down, and release says so by replacing the load error.
    EXPECT_EQ(timer->getError(), "Failed to shut down FMOD!");
}

TEST_F(FMODTimerTest, FileThatDoesNotDecodeFailsWithTheLoadError) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the timer opens it.
    std::ofstream(dir + "/text.ogg") << "no song here";
    auto timer = makeTimer(dir + "/text.ogg");
    const std::string log = init(*timer, false);
    EXPECT_EQ(timer->getError(), "FMOD Init : Failed to load soundfile!");
    // The code's line, then one line naming the file and each decoder's reason.
    const std::string created = "Failed to create sound sysmte sound! Error code: ";
    const size_t at = log.find(created);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string rest = log.substr(log.find('\n', at) + 1);
    // rfind with position 0 tries only the start of the string, so this asks whether the rest
    // begins with the text.
    EXPECT_EQ(rest.rfind("No decoder reads the song '" + dir + "/text.ogg': libsndfile: ", 0), 0u) << log;
    EXPECT_NE(rest.find("; libopenmpt: not a module format it knows\n"), std::string::npos) << log;
    // A single line end means that the reasons of both decoders stand on one line and nothing is
    // logged after it.
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << log;
}

TEST_F(FMODTimerTest, PlaysATrackerModuleWhateverItsName) {
    // The content is a module although the name ends in .ogg, so the decoder has to be chosen by
    // content and not by extension.
    std::ofstream(dir + "/tiny.ogg", std::ios::binary) << tiny_module::bytes();
    auto timer = makeTimer(dir + "/tiny.ogg");
    init(*timer);
    EXPECT_EQ(timer->getLength(), tiny_module::lengthMs);
    EXPECT_EQ(timer->getRowCount(), tiny_module::lengthMs / 50);
    timer->setTime(1000);
    std::vector<float> out(1024);
    timer->getSpectrum(0, 1024, out.data());
    EXPECT_EQ(peakBin(out, 1024), tiny_module::toneBin(1024, 44100));
}

TEST_F(FMODTimerTest, ReleaseStopsAndFreesTheMusic) {
    auto timer = makeTimer(dir + "/sine.ogg");
    init(*timer);
    timer->release();
    // The music is gone after release, so a pointer taken from getMusic earlier must not be used
    // any more.
    EXPECT_EQ(timer->getMusic(), nullptr);
    EXPECT_EQ(timer->getError(), "");
    timer->release();  // and again from the destructor: nothing left to do
}

TEST_F(FMODTimerTest, UninitialisedClockIgnoresMusicCalls) {
    auto timer = makeTimer(dir + "/sine.ogg");
    // Without init there is no song, but the clock still keeps the time it is given. The calls
    // that concern the music do nothing.
    timer->setTime(300);
    timer->play();
    timer->pause();
    timer->update();
    // Only the first element becomes -1 and the rest are 0, so only the first can show whether
    // something was written.
    float out[64] = {-1.0f};
    timer->getSpectrum(0, 64, out);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(timer->getTime(), 300u);
}

// In archive mode the song comes out of "resources.7z" in the working directory.
class FMODTimerArchive : public FMODTimerTest {
protected:
    // The order matters. The archive is opened by a relative name, so the working directory
    // changes first, and the archive must exist before the mode is switched to it. The song is
    // read by its relative name as well.
    void SetUp() override {
        FMODTimerTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        ASSERT_TRUE(writeArchive("resources.7z", "music/sine.ogg", readBytes("sine.ogg")));
        setResourceMode(Archive);
    }
    // Closes the archive and leaves the directory before the suite removes it. Mode and working
    // directory belong to the whole process, so later tests would otherwise inherit them.
    void TearDown() override {
        closeResourceArchive();
        setResourceMode(Files);
        std::filesystem::current_path(previous);
    }
    std::filesystem::path previous;
};

TEST_F(FMODTimerArchive, LoadsTheSongFromTheArchive) {
    auto timer = makeTimer("music/sine.ogg");
    init(*timer);
    EXPECT_EQ(timer->getLength(), 2000u);
}

TEST_F(FMODTimerArchive, LoadsAModuleFromTheArchive) {
    const std::string module = tiny_module::bytes();
    // SetUp has already opened an archive of this name, so it is closed before the file is written
    // anew.
    closeResourceArchive();
    ASSERT_TRUE(writeArchive("resources.7z", "music/tiny.xm", std::vector<char>(module.begin(), module.end())));
    setResourceMode(Archive);  // opens the new archive
    auto timer = makeTimer("music/tiny.xm");
    init(*timer);
    EXPECT_EQ(timer->getLength(), tiny_module::lengthMs);
}

// A song missing from the archive has its own message, different from that for a missing file.
TEST_F(FMODTimerArchive, SongMissingFromTheArchiveFails) {
    auto timer = makeTimer("music/other.ogg");
    EXPECT_NE(init(*timer, false).find("Error code: 0\n"), std::string::npos);
    EXPECT_EQ(timer->getError(), "FMOD Init : Failed to load soundfile from archive!");
}
