// The forge's tracker module: its bytes as the ProTracker format lays them
// out, and the song they make once the engine's music layer decodes them.
#include "../support/ScratchDirectory.h"
#include "forge/ForgeCommand.h"
#include "forge/music/ProTrackerModule.h"
#include "forge/music/StarterTune.h"
#include "time/SoundData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// A small valid module whose values each exercise one detail of the layout; the refusal test
// starts from it too.
ProTrackerModule oneNote() {
    ProTrackerModule module;
    module.title = "a title longer than twenty bytes";
    module.samples.resize(17);
    // Index 16 is sample 17, since pattern cells count samples from 1. It holds 8 bytes at volume
    // 40, with a loop that starts at byte 2 and runs for 4 bytes.
    module.samples[16] = {"seventeen", std::vector<int8_t>(8, 50), 40, 2, 4};
    module.patterns.resize(2);
    // Pattern 1, row 3, channel index 2: sample 17, note 35, effect 0xc with parameter 0x20. A
    // sample number above 15 needs both of the cell's sample nibbles.
    module.patterns[1][3][2] = {17, 35, 0xc, 0x20};
    module.order = {1, 0, 1};
    return module;
}

}  // namespace

TEST(ProTrackerModule, LaysOutHeaderPatternsAndSamples) {
    std::string error;
    const std::vector<uint8_t> bytes = oneNote().bytes(error);
    ASSERT_EQ(error, "");
    // The header takes 1084 bytes, each pattern 64 rows * 4 channels * 4 bytes = 1024, and the one
    // sample with data 8, which makes 3140.
    ASSERT_EQ(bytes.size(), 1084u + 2 * 1024 + 8);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 20), "a title longer than ");
    // The 20-byte title is followed by records of 30 bytes, so the seventeenth starts at 20 + 480
    // = 500.
    const size_t sample17 = 20 + 16 * 30;
    EXPECT_EQ(std::string(bytes.begin() + sample17, bytes.begin() + sample17 + 9), "seventeen");
    // Lengths are big-endian 16-bit counts of words. The 8 bytes become 4, found in the low byte
    // at offset 23.
    EXPECT_EQ(bytes[sample17 + 23], 4);   // length in words
    EXPECT_EQ(bytes[sample17 + 25], 40);  // volume
    EXPECT_EQ(bytes[sample17 + 27], 1);   // loop start in words
    EXPECT_EQ(bytes[sample17 + 29], 2);   // loop length in words
    EXPECT_EQ(bytes[20 + 30 + 29], 1);    // an empty sample loops over one word
    // The song length in positions, which is the size of the order and not the number of patterns.
    // The 31 sample records end here: 20 + 31 * 30 = 950.
    EXPECT_EQ(bytes[950], 3);
    EXPECT_EQ(bytes[951], 127);
    EXPECT_EQ(bytes[952], 1);
    EXPECT_EQ(bytes[953], 0);
    EXPECT_EQ(bytes[954], 1);
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
    // Pattern 1, row 3, channel 3: sample 17 (0x11) at B-3 (period 113), effect C20.
    const size_t cell = 1084 + 1024 + (3 * 4 + 2) * 4;
    // The sample number 0x11 is split: its high nibble sits here above the period's top bits, its
    // low nibble two bytes on, above the effect number 0xc.
    EXPECT_EQ(bytes[cell], 0x10);
    EXPECT_EQ(bytes[cell + 1], 113);
    EXPECT_EQ(bytes[cell + 2], 0x1c);
    EXPECT_EQ(bytes[cell + 3], 0x20);
    // The sample data comes last, so the final byte of the file is its last value, read back as
    // signed.
    EXPECT_EQ(static_cast<int8_t>(bytes.back()), 50);
}

TEST(ProTrackerModule, PeriodsFollowTheAmigaTable) {
    EXPECT_EQ(ProTrackerModule::period(0), 856);
    EXPECT_EQ(ProTrackerModule::period(12), 428);
    EXPECT_EQ(ProTrackerModule::period(21), 254);
    EXPECT_EQ(ProTrackerModule::period(35), 113);
    // An octave up halves the period, to within the table's rounding.
    for (int note = 0; note + 12 < ProTrackerModule::noteCount; ++note)
        EXPECT_NEAR(ProTrackerModule::period(note), 2 * ProTrackerModule::period(note + 12), 2) << note;
}

TEST(ProTrackerModule, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(ProTrackerModule&);
    };
    // Each case breaks one rule of the valid module, mostly by the smallest step: volume 65 where
    // 64 is the limit, pattern 2 where 0 and 1 exist, effect 16 where a nibble ends at 15. The
    // loop fails because 2 + 8 passes the 8 bytes of data.
    const Case cases[] = {
        {"odd sample", [](ProTrackerModule& m) { m.samples[0].data.resize(3); }},
        {"loop past the end", [](ProTrackerModule& m) { m.samples[16].loopLength = 8; }},
        {"loud sample", [](ProTrackerModule& m) { m.samples[16].volume = 65; }},
        {"missing pattern", [](ProTrackerModule& m) { m.order.push_back(2); }},
        {"no order", [](ProTrackerModule& m) { m.order.clear(); }},
        {"missing sample", [](ProTrackerModule& m) { m.patterns[0][0][0].sample = 18; }},
        {"high note", [](ProTrackerModule& m) { m.patterns[0][0][0].note = 36; }},
        {"wide effect", [](ProTrackerModule& m) { m.patterns[0][0][0].effect = 16; }},
        {"32 samples", [](ProTrackerModule& m) { m.samples.resize(32); }},
    };
    for (const Case& c : cases) {
        // A fresh module for each case, so one fault cannot hide another.
        ProTrackerModule module = oneNote();
        c.spoil(module);
        std::string error;
        EXPECT_TRUE(module.bytes(error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(StarterTune, TheForgeWritesAModuleTheMusicLayerPlays) {
    ScratchDirectory dir;
    // The .xm name does not match the ProTracker content; the loader goes by the bytes.
    const std::string path = (dir / "song.xm").string();
    std::ostringstream out, err;
    ASSERT_EQ(ForgeCommand::run({"module", path}, out, err), 0) << err.str();
    const std::string first = ScratchDirectory::read(path);
    ASSERT_EQ(ForgeCommand::run({"module", path}, out, err), 0) << err.str();
    EXPECT_EQ(ScratchDirectory::read(path), first);  // the same bytes every time

    SoundData song;
    ASSERT_EQ(song.loadFile(path), 0) << song.getLoadError();
    ASSERT_EQ(song.waitUntilComplete(), 0);
    EXPECT_EQ(song.getChannels(), 2);
    EXPECT_EQ(song.getLengthMs(), 15360u);  // eight bars of 16 rows at 120 ms

    // Every second sounds, and nothing clips.
    const auto rate = static_cast<uint64_t>(song.getSampleRate());
    float peak = 0.0f;
    // The song lasts 15.36 seconds, so just the 15 full seconds are measured.
    for (uint64_t second = 0; second < 15; ++second) {
        double power = 0.0;
        for (uint64_t frame = second * rate; frame < (second + 1) * rate; ++frame) {
            for (int channel = 0; channel < 2; ++channel) {
                const float value = song.sample(static_cast<int64_t>(frame), channel);
                power += value * value;
                peak = std::max(peak, std::abs(value));
            }
        }
        // The root mean square over both channels, hence 2 * rate values in each second.
        EXPECT_GT(std::sqrt(power / (2.0 * rate)), 0.03) << second;
    }
    EXPECT_LT(peak, 1.0f);
}
