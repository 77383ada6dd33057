/*
 * Hands SDL the song's samples through a callback that moves cursor, or, without a device,
 * computes the position from elapsed ticks. open settles which of the two applies, and the
 * position and pause methods branch on device. song is set from open to close and null otherwise.
 * cursor is shared with the audio thread and so is atomic.
 */
#include "time/AudioOutput.h"

#include "core/Log.h"
#include "time/SoundData.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr uint16_t deviceBufferFrames = 2048;

// Clamped first, since a value beyond 1 would scale past the 16-bit range.
int16_t toPcm16(float value) { return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f); }

}  // namespace

AudioOutput::~AudioOutput() { close(); }

void AudioOutput::open(const SoundData& sound) {
    // Ends callbacks that still read the previous song before song changes.
    close();
    song = &sound;
    paused = true;
    cursor = 0;
    sinkFrame = 0;
    device = openDevice();
    if (!device) Log() << "No audio device (" << SDL_GetError() << "): the music plays silently";
}

bool AudioOutput::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = song->getSampleRate();
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<uint8_t>(std::min(song->getChannels(), 255));
    wanted.samples = deviceBufferFrames;
    wanted.callback = fill;
    wanted.userdata = this;
    // No "obtained" format asked back: SDL converts from the song's format to the device's.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        // close quits the subsystem only when device is set, so a failed open gives its reference
        // back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void AudioOutput::close() {
    if (device) {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = false;
    song = nullptr;
}

void AudioOutput::setPaused(bool pause) {
    if (!song || pause == paused) return;
    if (device) {
        SDL_PauseAudio(pause ? 1 : 0);
    } else {
        // Must run while paused still has its old value: on pausing it adds the time played since
        // sinkTicks, on resuming it returns the frozen frame.
        sinkFrame = sinkPosition();
        sinkTicks = SDL_GetTicks();
    }
    paused = pause;
}

uint64_t AudioOutput::getPosition() const {
    if (!song) return 0;
    return device ? cursor.load() : sinkPosition();
}

void AudioOutput::setPosition(uint64_t frame) {
    if (!song) return;
    // A seek past what is decoded waits for the decoder.
    song->waitFor(frame);
    frame = std::min(frame, song->getFrames());
    if (device) {
        // The lock keeps fill from running meanwhile and storing a position counted from before
        // the seek.
        SDL_LockAudio();
        cursor = frame;
        SDL_UnlockAudio();
        // A device stopped at the end (see update) plays again after a seek.
        if (!paused) SDL_PauseAudio(0);
    } else {
        sinkFrame = frame;
        sinkTicks = SDL_GetTicks();
    }
}

void AudioOutput::update() {
    // Reaching getFrames counts as the end only once the song is complete; paused stays false,
    // which lets setPosition restart the device.
    if (device && !paused && song->isComplete() && cursor.load() >= song->getFrames()) SDL_PauseAudio(1);
}

uint64_t AudioOutput::sinkPosition() const {
    if (paused) return sinkFrame;
    // The 32-bit difference stays right when the tick counter wraps.
    const uint64_t elapsedMs = SDL_GetTicks() - sinkTicks;
    const uint64_t advanced = elapsedMs * static_cast<uint64_t>(song->getSampleRate()) / 1000u;
    return std::min(sinkFrame + advanced, song->getFrames());
}

// Runs on SDL's audio thread with the audio lock held.
void AudioOutput::fill(void* self, uint8_t* stream, int length) {
    auto* output = static_cast<AudioOutput*>(self);
    const SoundData& sound = *output->song;
    const int channels = sound.getChannels();
    auto* out = reinterpret_cast<int16_t*>(stream);
    // length counts bytes, two per sample: 8192 bytes of stereo are 2048 frames.
    const int frames = length / (2 * channels);
    const uint64_t start = output->cursor.load();
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            *out++ = toPcm16(sound.sample(static_cast<int64_t>(start + f), c));
        }
    }
    output->cursor = std::min(start + static_cast<uint64_t>(frames), sound.getFrames());
}
