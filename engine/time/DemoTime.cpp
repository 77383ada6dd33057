/*
 * Writes clock times as text and reads them back. readClockText splits at the first two colons,
 * checks and adds up the fields in 64 bits, and sets ms only on success.
 */
#include "time/DemoTime.h"

#include <cstdio>

namespace demo_time {

namespace {

// Longer fields are refused, so no total wraps on the way.
constexpr size_t maxFieldDigits = 10;

bool isDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string clockText(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof(text), "%u:%02u:%03u", ms / 60000u, ms / 1000u % 60u, ms % 1000u);
    return text;
}

std::string minutesText(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof(text), "%u:%02u", ms / 60000u, ms / 1000u % 60u);
    return text;
}

bool readClockText(const std::string& text, uint32_t& ms) {
    const size_t first = text.find(':');
    // Without a first ':' the search is skipped, as npos + 1 would wrap to 0 and start over.
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) return false;
    const std::string fields[] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    const uint64_t units[] = {60000u, 1000u, 1u};
    uint64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        // A further ':' lands in the last field and fails here, so "1:2:3:4" is refused.
        if (!isDigits(fields[i]) || fields[i].size() > maxFieldDigits) return false;
        total += std::stoull(fields[i]) * units[i];
        // "71582:47:295" is 4294967295, the largest time accepted; one millisecond more is
        // refused.
        if (total > UINT32_MAX) return false;
    }
    ms = static_cast<uint32_t>(total);
    return true;
}

}  // namespace demo_time
