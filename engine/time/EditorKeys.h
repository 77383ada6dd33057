// EditorKeys: how the keys of a sync-tracker editor and the timeline's
// keyframes map onto each other. The editor knows four key types (step,
// linear, smooth, ramp); the timeline's five interpolations go out as the
// nearest type (hold -> step, linear and easeout -> linear, easein and
// quadratic -> ramp) and come back as hold, linear, linear (we have no
// ease-in-out) and quadratic. So that a key that went out and came back
// unchanged keeps what the timeline said, a key whose row, value (as the
// editor writes it, six significant digits) and type match the timeline's
// keyframe at that row is that keyframe.
#pragma once

#include "time/InterpolateKeyframe.h"

#include <cstdint>
#include <string>

class EditorKeys {
public:
    enum Type : uint8_t { Step = 0, LinearType = 1, Smooth = 2, Ramp = 3 };

    static uint8_t typeOf(uint32_t interpolation);
    // False for a type the editor does not have.
    static bool interpolationOf(uint8_t type, uint32_t& interpolation);
    // The keyframe for an editor key; `timeline` is the timeline's keyframe
    // at that row, or none. False for an unknown type.
    static bool keyframeOf(uint32_t row, float value, uint8_t type, const InterpolateKeyframe* timeline,
                           InterpolateKeyframe& keyframe);
    // The same, matched first against `exported`, the key the editor was
    // given at that row (the base of a merge), then against the timeline's.
    static bool keyframeOf(uint32_t row, float value, uint8_t type, const InterpolateKeyframe* exported,
                           const InterpolateKeyframe* timeline, InterpolateKeyframe& keyframe);
    // Why the timeline cannot take an editor's key: a value that is not a
    // finite number, or a row after `lastRow`, the last the editor or the
    // show has; empty when it can. The import and the live link both ask.
    static std::string refusal(uint32_t row, float value, uint32_t lastRow);
    // The value as the editor writes it into its document.
    static std::string editorText(float value);
};
