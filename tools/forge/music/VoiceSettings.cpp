/*
 * Maps the setting and voice names used in a score to struct fields and enum values. One table
 * holds the name, field and permitted range of each setting, and both field() and checkRange()
 * look names up there, so the two agree on what exists. field() does not apply the range: a caller
 * that writes through its pointer has to call checkRange() itself.
 */
#include "forge/music/VoiceSettings.h"

#include <sstream>

namespace {

// Ties a name to a member pointer, which can be applied to whichever VoiceSettings object is at
// hand. Both bounds are inclusive.
struct FieldInfo {
    const char* name;
    float VoiceSettings::*member;
    float low;
    float high;
};

// A new setting needs a row here before scores or ramps can reach it by name.
const FieldInfo fields[] = {
    {"level", &VoiceSettings::level, 0.0f, 4.0f},
    {"pan", &VoiceSettings::pan, -1.0f, 1.0f},
    {"room", &VoiceSettings::room, 0.0f, 1.0f},
    {"echo", &VoiceSettings::echo, 0.0f, 1.0f},
    {"duck", &VoiceSettings::duck, 0.0f, 1.0f},
    {"tone", &VoiceSettings::tone, 20.0f, 20000.0f},
    {"attack", &VoiceSettings::attack, 0.0f, 30.0f},
    {"decay", &VoiceSettings::decay, 0.001f, 30.0f},
    {"sustain", &VoiceSettings::sustain, 0.0f, 1.0f},
    {"release", &VoiceSettings::release, 0.001f, 30.0f},
    {"cutoff", &VoiceSettings::cutoff, 20.0f, 20000.0f},
    {"resonance", &VoiceSettings::resonance, 0.0f, 0.95f},
    {"envmod", &VoiceSettings::envmod, -8.0f, 8.0f},
    {"unison", &VoiceSettings::unison, 1.0f, 7.0f},
    {"detune", &VoiceSettings::detune, 0.0f, 2.0f},
    {"sub", &VoiceSettings::sub, 0.0f, 1.0f},
    {"pitch", &VoiceSettings::pitch, 20.0f, 12000.0f},
};

const FieldInfo* findInfo(const std::string& name) {
    for (const FieldInfo& info : fields) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

}  // namespace

// Lists the tone kinds, so a kind added to the enum counts as a drum until it is named here.
bool isDrumKind(VoiceKind kind) {
    return kind != VoiceKind::Saw && kind != VoiceKind::Noise;
}

// The match is exact and case-sensitive; on failure kind keeps its old value.
bool parseVoiceKind(const std::string& text, VoiceKind& kind) {
    static const struct { const char* name; VoiceKind kind; } kinds[] = {
        {"kick", VoiceKind::Kick}, {"snare", VoiceKind::Snare}, {"clap", VoiceKind::Clap},
        {"hat", VoiceKind::Hat},   {"saw", VoiceKind::Saw},     {"noise", VoiceKind::Noise},
    };
    for (const auto& entry : kinds) {
        if (text == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// Starts from the struct's own initial values and changes just what differs, so a saw uses them as
// they are.
VoiceSettings VoiceSettings::defaultsFor(VoiceKind kind) {
    VoiceSettings settings;
    switch (kind) {
    case VoiceKind::Kick: settings.decay = 0.3f; settings.pitch = 48.0f; break;
    case VoiceKind::Snare: settings.decay = 0.16f; settings.pitch = 185.0f; break;
    case VoiceKind::Clap: settings.decay = 0.14f; settings.pitch = 1100.0f; break;
    case VoiceKind::Hat: settings.decay = 0.05f; settings.pitch = 7500.0f; break;
    case VoiceKind::Saw: break;
    case VoiceKind::Noise: settings.cutoff = 1000.0f; break;
    }
    return settings;
}

float* VoiceSettings::field(const std::string& name) {
    const FieldInfo* info = findInfo(name);
    // Points into this object, so it is valid no longer than the object itself.
    return info ? &(this->*(info->member)) : nullptr;
}

bool VoiceSettings::checkRange(const std::string& name, float value, std::string& reason) {
    const FieldInfo* info = findInfo(name);
    if (!info) {
        reason = "unknown setting '" + name + "'";
        return false;
    }
    // For unison, 1 and 7 pass and 8 is refused. reason is written on failure and otherwise left
    // alone.
    if (value < info->low || value > info->high) {
        std::ostringstream text;
        text << "'" << name << "' must lie between " << info->low << " and " << info->high;
        reason = text.str();
        return false;
    }
    return true;
}
