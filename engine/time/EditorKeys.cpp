/*
 * Translates keys between the sync editor's four types and the timeline's interpolations, in both
 * directions. Neither direction is exact, so both keyframeOf overloads first build a plain
 * keyframe from the key, then put a known keyframe in its place when the key still matches it.
 */
#include "time/EditorKeys.h"

#include <cmath>
#include <cstdio>

uint8_t EditorKeys::typeOf(uint32_t interpolation) {
    switch (interpolation) {
    case Hold: return Step;
    case EaseIn:
    case Quadratic: return Ramp;
    default: return LinearType;  // linear, easeout, and the numbers that move as linear
    }
}

bool EditorKeys::interpolationOf(uint8_t type, uint32_t& interpolation) {
    switch (type) {
    case Step: interpolation = Hold; return true;
    case LinearType:
    case Smooth: interpolation = Linear; return true;
    case Ramp: interpolation = Quadratic; return true;
    default: return false;
    }
}

bool EditorKeys::keyframeOf(uint32_t row, float value, uint8_t type, const InterpolateKeyframe* timeline,
                            InterpolateKeyframe& keyframe) {
    if (!interpolationOf(type, keyframe.interpolation)) return false;
    keyframe.row = row;
    keyframe.value = value;
    // Values are compared as printed text: 0.1234567 goes out as 0.123457, and both print alike,
    // so the full float is kept, as is an EaseOut that would otherwise return as Linear. typeOf
    // never yields Smooth, so a Smooth key never matches here.
    if (timeline && timeline->row == row && typeOf(timeline->interpolation) == type &&
        editorText(timeline->value) == editorText(value)) {
        keyframe = *timeline;
    }
    return true;
}

bool EditorKeys::keyframeOf(uint32_t row, float value, uint8_t type, const InterpolateKeyframe* exported,
                            const InterpolateKeyframe* timeline, InterpolateKeyframe& keyframe) {
    if (!keyframeOf(row, value, type, exported, keyframe)) return false;
    // The exported key wins over the timeline's, so a key left alone in the editor does not pass
    // for an edit when the timeline has changed since.
    const bool isExported = exported && keyframe.interpolation == exported->interpolation &&
                            keyframe.value == exported->value;
    return isExported || keyframeOf(row, value, type, timeline, keyframe);
}

std::string EditorKeys::editorText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

std::string EditorKeys::refusal(uint32_t row, float value, uint32_t lastRow) {
    if (!std::isfinite(value)) return "its value " + editorText(value) + " is not a finite number";
    if (row > lastRow) return "its row is after the last row " + std::to_string(lastRow);
    return "";
}
