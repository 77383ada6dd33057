/*
 * Keeps a time both as parts and as a total in milliseconds. The constructor, parse and the
 * setters change the parts and then call updateTotal, while fromMilliseconds sets the total and
 * derives the parts from it. Of the methods, only parse changes the valid flag.
 */
#include "script/TimePosition.h"

#include "script/TextConversion.h"
#include "script/Tokenizer.h"

#include <cstdio>

TimePosition::TimePosition(int32_t minutes, int32_t seconds, int32_t milliseconds)
    : minutes(minutes), seconds(seconds), milliseconds(milliseconds) {
    updateTotal();
}

// Unsigned arithmetic: huge or negative parts wrap instead of overflowing.
void TimePosition::updateTotal() {
    // 1:23:456 gives 60000 + 23000 + 456 = 83456.
    totalMilliseconds = static_cast<uint32_t>(minutes) * 60000u + static_cast<uint32_t>(seconds) * 1000u +
                        static_cast<uint32_t>(milliseconds);
}

void TimePosition::clear() {
    minutes = 0;
    seconds = 0;
    milliseconds = 0;
    totalMilliseconds = 0;
}

void TimePosition::parse(const std::string& text) {
    valid = true;
    Tokenizer parts(text, ":");
    if (parts.countTokens() != 3) {
        valid = false;
        clear();
        return;
    }
    const std::string m = parts.nextToken();
    const std::string s = parts.nextToken();
    const std::string ms = parts.nextToken();
    // All three are checked before any is converted, so bad text never leaves a half-changed time.
    valid = isInteger(m) && isInteger(s) && isInteger(ms);
    if (!valid) {
        clear();
        return;
    }
    minutes = toInt(m);
    seconds = toInt(s);
    milliseconds = toInt(ms);
    updateTotal();
}

void TimePosition::fromMilliseconds(uint32_t total) {
    totalMilliseconds = total;
    minutes = static_cast<int32_t>(total / 60000u);
    seconds = static_cast<int32_t>((total % 60000u) / 1000u);
    // For 83456 the minutes are 1 and the rest is 23456, so the seconds are 23 and 456 remains.
    milliseconds = static_cast<int32_t>(total % 60000u - static_cast<uint32_t>(seconds) * 1000u);
}

void TimePosition::setMinutes(int32_t m) {
    minutes = m;
    updateTotal();
}

void TimePosition::setSeconds(int32_t s) {
    // 75 adds 1 to the minutes and leaves 15; a negative s is stored as it is.
    if (s >= 60) {
        minutes += s / 60;
        s %= 60;
    }
    seconds = s;
    updateTotal();
}

void TimePosition::setMilliseconds(int32_t ms) {
    // With seconds at 59, 1500 gives 60 seconds and 500 milliseconds.
    if (ms >= 1000) {
        seconds += ms / 1000;
        ms %= 1000;
    }
    milliseconds = ms;
    updateTotal();
}

std::string TimePosition::format() const {
    char text[64];
    std::snprintf(text, sizeof(text), "(%010u)-[%02d:%02d:%03d]", static_cast<unsigned>(totalMilliseconds), minutes,
                  seconds, milliseconds);
    return text;
}
