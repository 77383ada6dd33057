// TimelineText: the words of the timeline format, read and written the same
// way by the parser and the printer so that a dump reads back exactly.
#pragma once

#include "time/InterpolateKeyframe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace timeline_text {

// The words of a line, without its comment.
std::vector<std::string> words(const std::string& line);
// Why a name cannot stand in the text as an instance's (no '.') or a track's
// name: empty, or holding a blank or a '#'; empty when it can.
std::string nameProblem(const std::string& name, bool instance);

bool parseRow(const std::string& word, uint32_t& row);
bool parseInt(const std::string& word, int32_t& value);
// A name (linear, easeout, easein, hold, quadratic) or a number.
bool parseInterpolation(const std::string& word, uint32_t& kind);
bool parseValue(const std::string& word, float& value);

std::string interpolationWord(uint32_t kind);
// The shortest text that reads back as the same float.
std::string valueWord(float value);
// Whether two keyframes are written as the same line.
bool sameKeyframe(const InterpolateKeyframe& a, const InterpolateKeyframe& b);

}  // namespace timeline_text
