/*
 * Plays a score from a list of hits sorted by start frame. render() asks mix() for chunks; mix()
 * starts the hits that are due and cuts time into spans that end at the next hit; mixSpan() runs
 * voices, echo and room into one stereo signal, which the limiter then processes in place. Two
 * clocks run: mixPosition counts the frames mixed, outputPosition those handed out, and the first
 * stays lookaheadFrames ahead of the second.
 */
#include "forge/music/Synthesizer.h"

#include "forge/music/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace {

// Also the capacity of the duck curve, the voices' buffers and each bus, so a span must not be
// longer.
constexpr int blockFrames = 64;
constexpr int lookaheadFrames = 220;  // 5 ms
constexpr float ceiling = 0.891f;     // -1 dBFS: room for the encoder's overshoot
constexpr float duckAttack = 0.004f;  // seconds for the pads to get out of the kick's way
constexpr float duckRelease = 0.12f;

// Each step can be undone in 32 bits, so different indexes give different seeds, except that a
// result of 0 is turned into 1.
uint32_t mixSeed(uint32_t seed, uint32_t index) {
    uint32_t value = seed ^ (index * 0x9e3779b9u);
    value ^= value >> 16;
    value *= 0x85ebca6bu;
    value ^= value >> 13;
    return value ? value : 1u;
}

}  // namespace

// The score must outlive this object, because events point at its hits. framesPerStep has to be
// declared before startFrame and endFrame, which barFrame() derives from it. lastKick starts at
// half the minimum so that subtracting it from a position cannot overflow, and the duck curve then
// comes out as 0.
Synthesizer::Synthesizer(const Score& score, int firstBar, int barCount)
    : score(score),
      framesPerStep(sampleRate * 60.0 / score.tempo / 4.0),
      startFrame(barFrame(std::clamp(firstBar, 1, score.bars + 1))),
      endFrame(barFrame(barCount > 0 ? std::clamp(firstBar + barCount, 1, score.bars + 1) : score.bars + 1)),
      mixPosition(startFrame),
      outputPosition(startFrame),
      lastKick(INT64_MIN / 2),
      echo(static_cast<int>(std::lround(score.echoBeats * 60.0 / score.tempo * sampleRate)), score.echoFeedback),
      room(score.roomSize, score.roomDamping),
      limiter(ceiling, lookaheadFrames, 0.15f, sampleRate),
      duck(blockFrames),
      buses(10 * blockFrames) {
    for (const ScoreVoice& voice : score.voices) voices.push_back(std::make_unique<Voice>(voice, blockFrames));
    collectEvents();
    // Run the limiter's look-ahead ahead of the output so the song keeps its timing.
    std::vector<float> preroll(2 * lookaheadFrames);
    mix(preroll.data(), lookaheadFrames);
    limiter.process(preroll.data(), lookaheadFrames);
}

// Rounding from the absolute step keeps errors from adding up: with 5088.46 frames per step, step
// 3 falls on 15265, while three rounded steps would reach 15264.
int64_t Synthesizer::stepFrame(int64_t step) const {
    return std::llround(static_cast<double>(step) * framesPerStep);
}

int64_t Synthesizer::barFrame(int bar) const {
    return stepFrame(static_cast<int64_t>(bar - 1) * Score::stepsPerBar);
}

void Synthesizer::collectEvents() {
    for (const Placement& placement : score.placements) {
        const Pattern& pattern = score.patterns[placement.pattern];
        for (int bar = placement.firstBar; bar <= placement.lastBar; ++bar) {
            int patternBar = (bar - placement.firstBar) % pattern.bars;
            // Step at which the current repeat of the pattern began. For a two-bar pattern placed
            // at bar 5, bar 6 has patternBar 1 and barStep four bars in, so a hit in the pattern's
            // second bar lands in bar 6.
            int64_t barStep = static_cast<int64_t>(bar - 1) * Score::stepsPerBar - patternBar * Score::stepsPerBar;
            for (const PatternHit& hit : pattern.hits) {
                if (hit.step / Score::stepsPerBar != patternBar) continue;
                int64_t start = stepFrame(barStep + hit.step);
                // The difference of two rounded frames, so a note's gate ends exactly where the
                // following step starts.
                long gate = static_cast<long>(stepFrame(barStep + hit.step + hit.length) - start);
                events.push_back({start, gate, pattern.voice, &hit, 0});
            }
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    // Numbering includes the hits before startFrame, so a hit keeps its seed whichever bar
    // playback begins at. The stable sort fixes the order of simultaneous hits.
    for (size_t i = 0; i < events.size(); ++i) events[i].seed = mixSeed(score.seed, static_cast<uint32_t>(i));
    while (nextEvent < events.size() && events[nextEvent].start < startFrame) ++nextEvent;
}

void Synthesizer::startDueEvents() {
    for (; nextEvent < events.size() && events[nextEvent].start <= mixPosition; ++nextEvent) {
        const Event& event = events[nextEvent];
        Voice& voice = *voices[event.voice];
        voice.start(*event.hit, event.gate, event.seed);
        if (voice.kind() == VoiceKind::Kick) lastKick = event.start;
    }
}

void Synthesizer::applyRamps() {
    // Start again from the base values, then let the ramps overwrite them in score order; of two
    // started ramps on one field, the later entry wins.
    for (auto& voice : voices) voice->settings() = voice->baseSettings();
    masterLevel = 1.0f;
    for (const Ramp& ramp : score.ramps) {
        int64_t from = barFrame(ramp.firstBar);
        int64_t to = barFrame(ramp.lastBar + 1);
        if (mixPosition < from) continue;
        // Capped at 1, so a finished ramp holds its end value. A ramp from 400 to 2000 over bars 3
        // and 4 gives 1200 at the start of bar 4.
        float progress = std::min(1.0f, static_cast<float>(mixPosition - from) / static_cast<float>(to - from));
        float value = ramp.from + (ramp.to - ramp.from) * progress;
        if (ramp.voice < 0) {
            masterLevel = value;
        } else {
            *voices[ramp.voice]->settings().field(ramp.setting) = value;
        }
    }
}

void Synthesizer::mix(float* interleaved, int frames) {
    int done = 0;
    while (done < frames) {
        startDueEvents();
        int64_t span = std::min(frames - done, blockFrames);
        // Hits due now have already been started, so the next one lies ahead and the span is at
        // least one frame.
        if (nextEvent < events.size()) span = std::min(span, events[nextEvent].start - mixPosition);
        mixSpan(interleaved + 2 * done, static_cast<int>(span));
        done += static_cast<int>(span);
        mixPosition += span;
    }
}

void Synthesizer::mixSpan(float* interleaved, int frames) {
    applyRamps();
    for (int i = 0; i < frames; ++i) {
        float since = static_cast<float>(mixPosition + i - lastKick) / sampleRate;
        // Rises in a straight line to 1 in 4 ms, then falls to about 0.37 after another 0.12 s.
        duck[i] = since < duckAttack ? since / duckAttack : std::exp(-(since - duckAttack) / duckRelease);
    }
    std::fill(buses.begin(), buses.end(), 0.0f);
    float* bus[10];
    for (int b = 0; b < 10; ++b) bus[b] = buses.data() + b * blockFrames;
    MixBuses mixBuses{bus[0], bus[1], bus[2], bus[3], bus[4], bus[5]};
    for (auto& voice : voices) voice->render(frames, duck.data(), mixBuses);
    echo.process(bus[2], bus[3], bus[6], bus[7], frames);
    room.process(bus[4], bus[5], bus[8], bus[9], frames);

    for (int i = 0; i < frames; ++i) {
        float left = (bus[0][i] + bus[6][i] + bus[8][i]) * masterLevel;
        float right = (bus[1][i] + bus[7][i] + bus[9][i]) * masterLevel;
        // Remove any offset before the limiter, which must see true peaks.
        dcLeft[1] = left - dcLeft[0] + 0.9995f * dcLeft[1];
        // Slot 0 keeps the last input and slot 1 the last output; both carry over between spans,
        // so block edges leave no step.
        dcLeft[0] = left;
        dcRight[1] = right - dcRight[0] + 0.9995f * dcRight[1];
        dcRight[0] = right;
        interleaved[2 * i] = dcLeft[1];
        interleaved[2 * i + 1] = dcRight[1];
    }
}

size_t Synthesizer::render(float* interleaved, size_t frames) {
    // Counted from outputPosition, since mixPosition is already ahead and would cut off the song's
    // last lookaheadFrames frames.
    size_t count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames), endFrame - outputPosition));
    for (size_t done = 0; done < count;) {
        int chunk = static_cast<int>(std::min<size_t>(count - done, 4096));
        mix(interleaved + 2 * done, chunk);
        limiter.process(interleaved + 2 * done, chunk);
        done += static_cast<size_t>(chunk);
    }
    outputPosition += static_cast<int64_t>(count);
    return count;
}
