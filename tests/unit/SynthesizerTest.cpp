/*
 * Renders scores to interleaved stereo floats and checks their length, beat timing, loudness,
 * repeatability and ramps. The tests take a score from the text in beatScore or from the file
 * HALVANE_SCORE names, and render() turns a range of its bars into one buffer. lowBand(), energy()
 * and peak() then reduce that buffer to numbers, which are compared with bounds or with each
 * other.
 */
#include "forge/music/ScoreParser.h"
#include "forge/music/Synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int framesPerBar = 88200;  // two seconds at 120 BPM
// 22050 frames, half a second.
constexpr int framesPerBeat = framesPerBar / 4;

// A failed parse is recorded with the parser's message but does not stop the test: ASSERT macros
// need a function returning void.
Score parse(const std::string& text) {
    ScoreParser parser("test");
    EXPECT_TRUE(parser.parse(text)) << parser.message();
    return parser.score();
}

std::vector<float> render(const Score& score, int firstBar, int bars) {
    Synthesizer synthesizer(score, firstBar, bars);
    // Two floats per frame, left then right, while render() counts frames; hence the halved size
    // below.
    std::vector<float> samples(2 * static_cast<size_t>(synthesizer.totalFrames()));
    EXPECT_EQ(synthesizer.render(samples.data(), samples.size() / 2), samples.size() / 2);
    return samples;
}

// Mono signal below about 150 Hz (two one-pole low-passes).
std::vector<float> lowBand(const std::vector<float>& stereo) {
    // The smoothing factor of a one-pole filter at 150 Hz: 1 - exp(-0.0214), about 0.021 per
    // frame.
    const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * 150.0f / 44100.0f);
    std::vector<float> low(stereo.size() / 2);
    float first = 0.0f;
    float second = 0.0f;
    for (size_t i = 0; i < low.size(); ++i) {
        first += a * (0.5f * (stereo[2 * i] + stereo[2 * i + 1]) - first);
        second += a * (first - second);
        low[i] = second;
    }
    return low;
}

// Positions and counts are elements of the signal: frames for lowBand()'s mono result, but two per
// frame for a stereo buffer. The range must lie inside the signal, as nothing checks it.
double energy(const std::vector<float>& signal, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(signal[i]) * signal[i];
    return sum;
}

float peak(const std::vector<float>& samples) {
    float highest = 0.0f;
    for (float s : samples) highest = std::max(highest, std::fabs(s));
    return highest;
}

const char* beatScore = R"(
bars 2
voice kick kick level=0.9
voice hat hat level=0.3
voice bass saw level=0.4 cutoff=200 envmod=2 decay=0.1 sustain=0.3 duck=0.6
pattern four kick
  x... x... x... x...
end
pattern hats hat
  ..x. ..x. ..x. ..x.
end
pattern line bass
  . . A2 .  . . A2 .  . . A2 .  . . A2 .
end
play 1-2 four hats line
)";

TEST(Synthesizer, RendersExactlyTheRequestedBars) {
    Score score = parse(beatScore);
    Synthesizer synthesizer(score, 1, 1);
    EXPECT_EQ(synthesizer.totalFrames(), framesPerBar);
    // A bar is no multiple of this block: 21 full blocks give 86016 frames, and the 22nd call
    // returns the last 2184.
    std::vector<float> samples(2 * 4096);
    size_t total = 0;
    while (size_t frames = synthesizer.render(samples.data(), 4096)) total += frames;
    EXPECT_EQ(total, static_cast<size_t>(framesPerBar));
    EXPECT_EQ(synthesizer.render(samples.data(), 4096), 0u);
}

TEST(Synthesizer, PutsTheKicksLowEnergyOnTheBeat) {
    // The production's first bar of the full beat, bass and hats included.
    ScoreParser parser(HALVANE_SCORE);
    ASSERT_TRUE(parser.parseFile(HALVANE_SCORE)) << parser.message();
    std::vector<float> low = lowBand(render(parser.score(), 17, 1));
    const size_t window = 2646;  // 60 ms
    for (int beat = 0; beat < 4; ++beat) {
        size_t onBeat = static_cast<size_t>(beat) * framesPerBeat;
        // Half a beat is 11025 frames, so the two 2646-frame windows never overlap.
        size_t offBeat = onBeat + framesPerBeat / 2;
        EXPECT_GT(energy(low, onBeat, window), 4.0 * energy(low, offBeat, window)) << "beat " << beat + 1;
    }
}

TEST(Synthesizer, StaysBelowFullScaleEvenWhenOverdriven) {
    std::string loud = beatScore;
    // Both spellings have nine characters, so the text keeps its length. Each level must occur in
    // beatScore, since replace() throws at npos.
    for (const char* level : {"level=0.9", "level=0.3", "level=0.4"}) loud.replace(loud.find(level), 9, "level=4.0");
    std::vector<float> samples = render(parse(loud), 1, 2);
    EXPECT_LE(peak(samples), 1.0f);
    // The limiter holds the peaks down instead of letting the mix collapse.
    EXPECT_GT(peak(samples), 0.8f);
}

TEST(Synthesizer, StaysBelowFullScaleInTheProductionsFinale) {
    ScoreParser parser(HALVANE_SCORE);
    ASSERT_TRUE(parser.parseFile(HALVANE_SCORE)) << parser.message();
    std::vector<float> samples = render(parser.score(), 65, 2);
    EXPECT_LE(peak(samples), 1.0f);
    // Mean square over both channels: 0.01 is an RMS level of 0.1.
    EXPECT_GT(energy(samples, 0, samples.size()) / samples.size(), 0.01) << "the finale is too quiet";
}

TEST(Synthesizer, RendersTheSameSamplesEveryTime) {
    Score score = parse(beatScore);
    std::vector<float> first = render(score, 1, 2);
    std::vector<float> second = render(score, 1, 2);
    ASSERT_EQ(first.size(), second.size());
    // Exact equality, with no tolerance, between two separate Synthesizer objects.
    EXPECT_TRUE(first == second);
}

TEST(Synthesizer, HoldsARampsEndValueAfterItsBars) {
    std::string text = beatScore;
    text += "ramp 1 master level 1 0\n";
    std::vector<float> samples = render(parse(text), 1, 2);
    // Bar 1 fades out; bar 2 stays silent once the limiter's short delay has passed.
    EXPECT_GT(energy(samples, 0, framesPerBar / 2), 1.0);
    // Counted in floats: skips the first 1000 frames of bar 2, about 23 ms, then covers the other
    // 87200 up to the buffer's end.
    EXPECT_LT(energy(samples, 2 * (framesPerBar + 1000), 2 * framesPerBar - 2000), 1e-6);
}

}  // namespace
