#include "forge/music/StarterTune.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

using Cell = ProTrackerModule::Cell;

enum SampleNumber { Bass = 1, Lead, Kick, Hat, Pad };
enum Channel { BassChannel, LeadChannel, DrumChannel, PadChannel };

// Notes in semitones from C-1 (see ProTrackerModule).
constexpr int C2 = 12;
constexpr int C3 = 24;

struct Chord {
    int root;  // C-1 .. B-1
    bool minor;
};

// Am F C G, twice.
constexpr Chord chords[StarterTune::bars] = {{9, true}, {5, false}, {0, false}, {7, false},
                                             {9, true}, {5, false}, {0, false}, {7, false}};

struct Note {
    int row;   // within the bar
    int note;
};

// The lead: A minor pentatonic over the chords, one phrase per four bars.
const std::vector<Note> melody[StarterTune::bars] = {
    {{0, 28}, {4, 24}, {6, 26}, {8, 28}, {12, 21}},
    {{0, 24}, {4, 21}, {8, 24}, {10, 26}, {12, 24}},
    {{0, 19}, {4, 24}, {6, 26}, {8, 28}, {12, 31}},
    {{0, 26}, {4, 23}, {8, 19}, {12, 26}},
    {{0, 33}, {4, 31}, {6, 28}, {8, 31}, {12, 28}},
    {{0, 29}, {4, 28}, {8, 24}, {10, 26}, {12, 28}},
    {{0, 31}, {4, 28}, {8, 24}, {12, 26}},
    {{0, 23}, {4, 26}, {8, 31}, {10, 28}, {12, 26}}};

int8_t toByte(double value) { return static_cast<int8_t>(std::lround(std::clamp(value, -1.0, 1.0) * 127.0)); }

// One cycle of a waveform given as harmonic amplitudes, scaled to peak at 0.9.
std::vector<int8_t> cycle(size_t length, std::initializer_list<double> harmonics) {
    std::vector<double> wave(length, 0.0);
    double peak = 0.0;
    for (size_t i = 0; i < length; ++i) {
        int harmonic = 1;
        for (double amplitude : harmonics) {
            wave[i] += amplitude * std::sin(2.0 * std::numbers::pi * harmonic++ * static_cast<double>(i) / length);
        }
        peak = std::max(peak, std::abs(wave[i]));
    }
    std::vector<int8_t> bytes;
    for (double value : wave) bytes.push_back(toByte(0.9 * value / peak));
    return bytes;
}

// A kick played at C-2 (8,287 samples a second): a sine falling from 155 Hz
// to 45 Hz under a short decay.
std::vector<int8_t> kick() {
    constexpr double rate = 3546894.6 / 428;
    std::vector<int8_t> bytes(1600);
    double phase = 0.0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += 2.0 * std::numbers::pi * (45.0 + 110.0 * std::exp(-t / 0.03)) / rate;
        bytes[i] = toByte(0.95 * std::exp(-t / 0.12) * std::sin(phase));
    }
    return bytes;
}

// A closed hat played at C-3: differenced noise from a fixed seed under a fast decay.
std::vector<int8_t> hat() {
    std::vector<int8_t> bytes(600);
    uint32_t state = 0x2545f491u;
    double previous = 0.0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        bytes[i] = toByte(0.8 * std::exp(-static_cast<double>(i) / 90.0) * (noise - previous) * 0.5);
        previous = noise;
    }
    return bytes;
}

ProTrackerModule::Sample looped(const char* name, std::vector<int8_t> data, int volume) {
    const size_t length = data.size();
    return {name, std::move(data), volume, 0, length};
}

ProTrackerModule::Sample oneShot(const char* name, std::vector<int8_t> data, int volume) {
    return {name, std::move(data), volume, 0, 0};
}

}  // namespace

ProTrackerModule StarterTune::compose() {
    ProTrackerModule module;
    module.title = "halvane starter";
    addSamples(module);
    module.patterns.resize(bars * rowsPerBar / ProTrackerModule::rows);
    for (int bar = 0; bar < bars; ++bar) {
        const int row = bar * rowsPerBar;
        writeBar(module.patterns[static_cast<size_t>(row / ProTrackerModule::rows)], bar, row % ProTrackerModule::rows);
    }
    for (size_t n = 0; n < module.patterns.size(); ++n) module.order.push_back(static_cast<int>(n));
    return module;
}

void StarterTune::addSamples(ProTrackerModule& module) {
    module.samples = {looped("bass", cycle(64, {1.0, 0.5, 0.33, 0.25}), 50),
                      looped("lead", cycle(32, {1.0, 0.0, 0.3}), 36),
                      oneShot("kick", kick(), 64),
                      oneShot("hat", hat(), 22),
                      looped("pad", cycle(64, {1.0, 0.2}), 18)};
}

// Bass in eighths (root, then an octave up), kick on the beats and a hat
// between them, the lead's phrase and the chord arpeggiated under it.
void StarterTune::writeBar(ProTrackerModule::Pattern& pattern, int bar, int firstRow) {
    const Chord& chord = chords[bar];
    const int arpeggio = chord.minor ? 0x37 : 0x47;
    for (int step = 0; step < rowsPerBar; ++step) {
        auto& row = pattern[static_cast<size_t>(firstRow + step)];
        if (step % 2 == 0) row[BassChannel] = Cell{Bass, chord.root + (step % 4 == 0 ? 0 : 12), 0, 0};
        row[DrumChannel] = step % 4 == 0 ? Cell{Kick, C2, 0, 0} : step % 4 == 2 ? Cell{Hat, C3, 0, 0} : Cell{};
        row[PadChannel] = Cell{step == 0 ? Pad : 0, step == 0 ? chord.root + C2 : -1, 0, arpeggio};
    }
    for (const Note& note : melody[bar]) {
        pattern[static_cast<size_t>(firstRow + note.row)][LeadChannel] = Cell{Lead, note.note, 0, 0};
    }
}
