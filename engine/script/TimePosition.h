// TimePosition: a demo time written as minutes:seconds:milliseconds.
//
// Parsing never fails loudly: bad text gives an invalid, zero time and the
// caller decides. Parts are not range-checked (0:75:1500 is 76.5 seconds);
// the setters carry overflowing seconds and milliseconds one unit up.
#pragma once

#include <cstdint>
#include <string>

class TimePosition {
public:
    TimePosition() = default;
    TimePosition(int32_t minutes, int32_t seconds, int32_t milliseconds);

    void parse(const std::string& text);
    void fromMilliseconds(uint32_t total);
    void setMinutes(int32_t m);
    // Whole minutes in s carry into the minutes.
    void setSeconds(int32_t s);
    // Whole seconds in ms carry into the seconds only, never on into minutes.
    void setMilliseconds(int32_t ms);

    int32_t getMinutes() const { return minutes; }
    int32_t getSeconds() const { return seconds; }
    int32_t getMilliseconds() const { return milliseconds; }
    uint32_t getTotal() const { return totalMilliseconds; }
    bool isValid() const { return valid; }

    // "(0000083456)-[01:23:456]"
    std::string format() const;

private:
    void updateTotal();
    void clear();

    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;
    uint32_t totalMilliseconds = 0;
    bool valid = true;
};
