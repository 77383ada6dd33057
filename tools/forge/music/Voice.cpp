/*
 * Runs one instrument: start() turns a hit into sound objects, and render() sums them into two
 * scratch buffers, drops the finished ones, applies the tone low-pass, then adds the result to the
 * shared buses with gain, ducking and pan. The sounds are built from the current settings, which
 * the synthesiser rewrites before each span.
 */
#include "forge/music/Voice.h"

#include "forge/music/ClapDrum.h"
#include "forge/music/HatCymbal.h"
#include "forge/music/KickDrum.h"
#include "forge/music/NoiseNote.h"
#include "forge/music/SampleRate.h"
#include "forge/music/SnareDrum.h"
#include "forge/music/ToneNote.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float openTone = 19000.0f;  // at or above this the voice low-pass is bypassed

}  // namespace

Voice::Voice(const ScoreVoice& voice, int maxFrames)
    : voiceKind(voice.kind), base(voice.settings), current(voice.settings), left(maxFrames), right(maxFrames) {}

// A saw hit makes one sound per note, so a hit without notes is silent. Tone notes keep a
// reference to current, so a voice must stay at its address while they sound.
void Voice::start(const PatternHit& hit, long gateFrames, uint32_t seed) {
    switch (voiceKind) {
    case VoiceKind::Kick: sounds.push_back(std::make_unique<KickDrum>(current, hit.velocity, seed)); break;
    case VoiceKind::Snare: sounds.push_back(std::make_unique<SnareDrum>(current, hit.velocity, seed)); break;
    case VoiceKind::Clap: sounds.push_back(std::make_unique<ClapDrum>(current, hit.velocity, seed)); break;
    case VoiceKind::Hat: sounds.push_back(std::make_unique<HatCymbal>(current, hit.velocity, seed)); break;
    case VoiceKind::Noise: sounds.push_back(std::make_unique<NoiseNote>(current, hit.velocity, gateFrames, seed)); break;
    case VoiceKind::Saw:
        for (size_t n = 0; n < hit.notes.size(); ++n) {
            // The offset gives the notes of a chord different seeds and so different saw phases.
            sounds.push_back(std::make_unique<ToneNote>(current, hit.notes[n], hit.velocity, gateFrames,
                                                        seed + static_cast<uint32_t>(n) * 7919u));
        }
        break;
    }
}

void Voice::applyTone(int frames) {
    if (current.tone >= openTone) {
        // Start from rest when a later ramp closes the filter again.
        leftTone = SvFilter();
        rightTone = SvFilter();
        return;
    }
    leftTone.setup(current.tone, 0.1f, sampleRate);
    rightTone.setup(current.tone, 0.1f, sampleRate);
    for (int i = 0; i < frames; ++i) {
        left[i] = leftTone.tick(left[i]).low;
        right[i] = rightTone.tick(right[i]).low;
    }
}

void Voice::render(int frames, const float* duck, const MixBuses& buses) {
    // The buffers hold maxFrames frames, so frames must not exceed that.
    std::fill(left.begin(), left.begin() + frames, 0.0f);
    std::fill(right.begin(), right.begin() + frames, 0.0f);
    for (auto& sound : sounds) sound->render(left.data(), right.data(), frames);
    // Removed after rendering, so a sound that ends inside this block still delivers its last
    // frames.
    std::erase_if(sounds, [](const std::unique_ptr<Sound>& sound) { return sound->finished(); });
    applyTone(frames);

    // Equal-power pan that leaves a centred voice at unit gain on both sides.
    float angle = (current.pan + 1.0f) * 0.785398f;
    // In the centre the angle is pi/4 and both gains are 1; hard left gives 1.414 and 0.
    float panLeft = std::cos(angle) * 1.41421f;
    float panRight = std::sin(angle) * 1.41421f;
    for (int i = 0; i < frames; ++i) {
        // With duck at 0.6, the peak of the kick's curve leaves 0.4 of the level. The sends below
        // use the same gain and pan, so echo and room are ducked along with the dry signal.
        float gain = current.level * (1.0f - current.duck * duck[i]);
        float l = left[i] * gain * panLeft;
        float r = right[i] * gain * panRight;
        buses.dryLeft[i] += l;
        buses.dryRight[i] += r;
        buses.echoLeft[i] += l * current.echo;
        buses.echoRight[i] += r * current.echo;
        buses.roomLeft[i] += l * current.room;
        buses.roomRight[i] += r * current.room;
    }
}
