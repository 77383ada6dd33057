// ScriptOutline: what the timeline chart and the editor's document take from a
// demoscript, and nothing more: the "system" block's start, stop and row rate,
// and the class of each effect instance. No definitions are read, so the outline of a script comes
// without the production's definition files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ScriptOutline {
public:
    // Reads the script from the file system; false with getError() set when
    // it does not parse or its system block holds a bad time or row rate.
    bool read(const std::string& path);
    const std::string& getError() const { return error; }

    // The demo's range in milliseconds and its rows per second, as the demo
    // takes them (no stop: 30 minutes; no row rate: 20).
    uint32_t getStart() const { return start; }
    uint32_t getStop() const { return stop; }
    int getRowRate() const { return rowRate; }
    // The class of an instance; empty when the script has no such instance.
    std::string classOf(const std::string& instance) const;
    // Every instance's name, in name order.
    std::vector<std::string> instances() const;

private:
    bool fail(const std::string& message);

    uint32_t start = 0;
    uint32_t stop = 30 * 60000;
    int rowRate = 20;
    std::map<std::string, std::string> classes;
    std::string error;
};
