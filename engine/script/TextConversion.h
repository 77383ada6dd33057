// TextConversion: the text helpers every parser and effect shares.
//
// All configuration travels as text and is converted at the moment of use.
// The checks are deliberately strict about spelling (no blanks, no exponent)
// while the conversions are lenient: they read a number from the start of the
// text the way a stream does and answer 0 when there is none.
#pragma once

#include <cstdint>
#include <string>

// Removes blanks, tabs, '\n' and '\r' at both ends.
std::string trim(const std::string& text);

// Digits with one optional leading '-'; "-" alone counts as an integer text.
bool isInteger(const std::string& text);
// Integer text, '.', integer text, with one optional leading '-'.
bool isFloat(const std::string& text);
// Exactly "true" or "false".
bool isBool(const std::string& text);

// Read in the classic locale: leading blanks skipped, reading stops at the
// first character that does not fit ("12abc" gives 12, "1.9" gives 1 as int).
float toFloat(const std::string& text);
int32_t toInt(const std::string& text);

std::string toText(int32_t value);
// Default stream formatting: six significant digits, no trailing zeros.
std::string toText(float value);
