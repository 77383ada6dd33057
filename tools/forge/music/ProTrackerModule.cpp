/*
 * Lays a module out as one block of bytes: title, 31 sample headers, order list, tag, patterns,
 * then the sample data. bytes() runs check() first, and the put helpers rely on the limits it
 * sets. They write at fixed offsets into a zeroed buffer sized for header and patterns; only the
 * sample data is appended behind it.
 */
#include "forge/music/ProTrackerModule.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int periods[ProTrackerModule::noteCount] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // C-1 .. B-1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // C-2 .. B-2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113}; // C-3 .. B-3

constexpr size_t titleBytes = 20;
constexpr size_t sampleHeaderBytes = 30;
// The 20 title bytes and 31 headers of 30 bytes end at 950. Two bytes, 128 order entries and the
// four-byte tag then bring the header to 1084.
constexpr size_t orderAt = 950;
constexpr size_t headerBytes = 1084;
constexpr size_t cellBytes = 4;
constexpr size_t patternBytes = ProTrackerModule::rows * ProTrackerModule::channels * cellBytes;
// A header states a length as a 16-bit count of two-byte words, so 65535 words, or 131070 bytes,
// is the most it can hold.
constexpr size_t maxSampleBytes = 2 * 0xffff;

// Cuts text longer than room; shorter text is padded by the zeros already in the buffer.
void putText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t room) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), room));
}

// High byte first: 428, or 0x1ac, becomes 01 ac.
void putWord(std::vector<uint8_t>& out, size_t at, size_t value) {
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value & 0xff);
}

bool validCell(const ProTrackerModule::Cell& cell, size_t sampleCount) {
    return cell.sample >= 0 && static_cast<size_t>(cell.sample) <= sampleCount && cell.note >= -1 &&
           cell.note < ProTrackerModule::noteCount && cell.effect >= 0 && cell.effect <= 0xf &&
           cell.parameter >= 0 && cell.parameter <= 0xff;
}

bool validSample(const ProTrackerModule::Sample& sample) {
    const size_t size = sample.data.size();
    return size % 2 == 0 && size <= maxSampleBytes && sample.volume >= 0 && sample.volume <= 64 &&
           sample.loopStart % 2 == 0 && sample.loopLength % 2 == 0 && sample.loopStart + sample.loopLength <= size;
}

void putSampleHeader(std::vector<uint8_t>& out, size_t at, const ProTrackerModule::Sample& sample) {
    putText(out, at, sample.name, 22);
    putWord(out, at + 22, sample.data.size() / 2);
    out[at + 25] = static_cast<uint8_t>(sample.volume);
    // Sizes and loop points go out in words, hence the even numbers validSample insists on. An
    // unlooped sample is written as start 0 and length 1, not length 0.
    putWord(out, at + 26, sample.loopLength > 0 ? sample.loopStart / 2 : 0);
    putWord(out, at + 28, sample.loopLength > 0 ? sample.loopLength / 2 : 1);
}

// Sample number split over the high nibbles of bytes 0 and 2, the period in
// the low twelve bits of bytes 0-1, the effect and its parameter in 2-3.
void putCell(std::vector<uint8_t>& out, size_t at, const ProTrackerModule::Cell& cell) {
    // period() clamps, so -1 would come out as the lowest note, 856; a cell without a note needs 0
    // instead.
    const int periodValue = cell.note >= 0 ? ProTrackerModule::period(cell.note) : 0;
    // Sample 5 with note 12 (period 0x1ac), effect 0 and parameter 0x37 gives 01 ac 50 37.
    out[at] = static_cast<uint8_t>((cell.sample & 0xf0) | (periodValue >> 8));
    out[at + 1] = static_cast<uint8_t>(periodValue & 0xff);
    out[at + 2] = static_cast<uint8_t>(((cell.sample & 0x0f) << 4) | cell.effect);
    out[at + 3] = static_cast<uint8_t>(cell.parameter);
}

}  // namespace

int ProTrackerModule::period(int note) { return periods[std::clamp(note, 0, noteCount - 1)]; }

// Later tests still run after a failure, so the last one to fail leaves its message. The result is
// error.empty(), so the caller has to clear error first, as bytes() does.
bool ProTrackerModule::check(std::string& error) const {
    if (samples.size() > maxSamples) error = "more than 31 samples";
    if (order.empty() || order.size() > 128) error = "the order list needs 1 to 128 entries";
    for (int pattern : order)
        if (pattern < 0 || static_cast<size_t>(pattern) >= patterns.size()) error = "the order names a missing pattern";
    if (!std::all_of(samples.begin(), samples.end(), validSample)) error = "a sample is out of the format's range";
    for (const Pattern& pattern : patterns)
        for (const auto& row : pattern)
            for (const Cell& cell : row)
                if (!validCell(cell, samples.size())) error = "a pattern cell is out of the format's range";
    return error.empty();
}

std::vector<uint8_t> ProTrackerModule::bytes(std::string& error) const {
    error.clear();
    if (!check(error)) return {};
    std::vector<uint8_t> out(headerBytes + patterns.size() * patternBytes, 0);
    putText(out, 0, title, titleBytes);
    for (int n = 0; n < maxSamples; ++n) {
        const size_t at = titleBytes + static_cast<size_t>(n) * sampleHeaderBytes;
        if (static_cast<size_t>(n) < samples.size()) {
            putSampleHeader(out, at, samples[static_cast<size_t>(n)]);
        } else {
            putWord(out, at + 28, 1);  // the customary loop length of an empty sample
        }
    }
    out[orderAt] = static_cast<uint8_t>(order.size());
    out[orderAt + 1] = 127;
    for (size_t n = 0; n < order.size(); ++n) out[orderAt + 2 + n] = static_cast<uint8_t>(order[n]);
    std::memcpy(out.data() + 1080, "M.K.", 4);
    for (size_t p = 0; p < patterns.size(); ++p)
        for (size_t row = 0; row < rows; ++row)
            for (size_t channel = 0; channel < channels; ++channel)
                putCell(out, headerBytes + p * patternBytes + (row * channels + channel) * cellBytes,
                        patterns[p][row][channel]);
    // Sample data follows the last pattern in header order without gaps; a reader finds each start
    // by adding up the header lengths.
    for (const Sample& sample : samples)
        for (int8_t value : sample.data) out.push_back(static_cast<uint8_t>(value));
    return out;
}
