// VoiceSettings: the named numbers that shape one voice of the song (level,
// envelope, filter, sends...). The score sets them by name, ramps move them
// over bars, and the synthesiser reads them every block.
#pragma once

#include <string>

enum class VoiceKind { Kick, Snare, Clap, Hat, Saw, Noise };

// Drum kinds play step strings ("x...x..."); tone kinds play note names.
bool isDrumKind(VoiceKind kind);
// Parses "kick", "snare", "clap", "hat", "saw" or "noise".
bool parseVoiceKind(const std::string& text, VoiceKind& kind);

struct VoiceSettings {
    float level = 0.5f;      // output gain
    float pan = 0.0f;        // -1 left .. +1 right
    float room = 0.0f;       // reverb send
    float echo = 0.0f;       // delay send
    float duck = 0.0f;       // how far the kick pushes the voice down (0..1)
    float tone = 20000.0f;   // voice low-pass in Hz; 20000 leaves it open
    float attack = 0.005f;   // seconds
    float decay = 0.2f;      // seconds (drums: length of the hit)
    float sustain = 0.7f;    // 0..1
    float release = 0.1f;    // seconds
    float cutoff = 2000.0f;  // note filter in Hz
    float resonance = 0.2f;  // 0..0.95
    float envmod = 0.0f;     // octaves the envelope opens the note filter
    float unison = 1.0f;     // saws per note
    float detune = 0.1f;     // semitone spread of the unison saws
    float sub = 0.0f;        // sine one octave below
    float pitch = 50.0f;     // drum base frequency in Hz

    // Defaults that make each kind sound right before the score says more.
    static VoiceSettings defaultsFor(VoiceKind kind);

    // The field with that name, or none for an unknown name.
    float* field(const std::string& name);
    // Checks a value for the named field; false with a reason when out of range.
    static bool checkRange(const std::string& name, float value, std::string& reason);
};
