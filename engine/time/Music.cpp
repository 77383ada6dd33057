/*
 * Joins a decoded song, its audio output and the spectrum analyzer. Both createSound overloads
 * decode into a fresh SoundData and pass it to adopt, which replaces the current song; playPaused
 * then opens the output on it. Position, seeking and spectra work only while the output is open.
 */
#include "time/Music.h"

int Music::init() {
    spectrum = std::make_unique<SpectrumAnalyzer>();
    return spectrum->isReady() ? Ok : NoSpectrum;
}

int Music::createSound(const std::string& path) {
    auto decoded = std::make_unique<SoundData>();
    const int result = decoded->loadFile(path);
    return adopt(std::move(decoded), result);
}

int Music::createSound(const uint8_t* bytes, size_t size) {
    auto decoded = std::make_unique<SoundData>();
    const int result = decoded->loadMemory(bytes, size);
    return adopt(std::move(decoded), result);
}

int Music::adopt(std::unique_ptr<SoundData> decoded, int result) {
    // Closed before the song changes: the functions that test only isOpen go on to dereference
    // sound, which is null after a failed load.
    output.close();
    // Read before the move below, which leaves decoded empty.
    loadError = decoded->getLoadError();
    sound = result == Ok ? std::move(decoded) : nullptr;
    return result;
}

uint32_t Music::getLengthMs() const { return sound ? sound->getLengthMs() : 0; }

int Music::playPaused() {
    if (!sound) return NoSound;
    output.open(*sound);
    return Ok;
}

void Music::setPaused(bool pause) { output.setPaused(pause); }

uint32_t Music::getPositionMs() const {
    if (!output.isOpen()) return 0;
    return static_cast<uint32_t>(output.getPosition() * 1000u / static_cast<uint64_t>(sound->getSampleRate()));
}

// The position goes to the first sample frame at or after the millisecond,
// so reading it back (which truncates) gives the same millisecond.
void Music::setPositionMs(uint32_t ms) {
    if (!output.isOpen()) return;
    const uint64_t rate = static_cast<uint64_t>(sound->getSampleRate());
    // At 44100 Hz, 1 ms becomes (44100 + 999) / 1000 = frame 45, which reads back as 1 ms; frame
    // 44 would read back as 0.
    output.setPosition((static_cast<uint64_t>(ms) * rate + 999u) / 1000u);
}

bool Music::getSpectrum(float* out, int count, int channelOffset) {
    if (!output.isOpen() || !spectrum) return false;
    return spectrum->analyze(*sound, output.getPosition(), channelOffset, count, out);
}

void Music::update() { output.update(); }

int Music::stop() {
    if (!output.isOpen()) return NotPlaying;
    output.close();
    return Ok;
}
