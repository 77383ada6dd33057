// ParameterGroup: one named set of key = value texts, such as a script block.
//
// Groups are plain values: every block gets its own copy, so effects never
// share settings. Keys iterate in byte-wise order; a missing key reads "NULL".
#pragma once

#include <map>
#include <string>

class ParameterGroup {
public:
    ParameterGroup() = default;
    explicit ParameterGroup(const std::string& name) : name(name) {}

    void setName(const std::string& text) { name = text; }
    const std::string& getName() const { return name; }

    int count() const { return static_cast<int>(entries.size()); }
    // The i-th key / value in key order; the empty text when i is out of range.
    std::string keyAt(int i) const;
    std::string valueAt(int i) const;

    bool has(const std::string& key) const { return entries.count(key) != 0; }
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value) { entries[key] = value; }

    // For walking all entries without the linear cost of keyAt per step.
    const std::map<std::string, std::string>& getEntries() const { return entries; }

    std::string toString() const;

private:
    std::map<std::string, std::string>::const_iterator entryAt(int i) const;

    std::string name = "parameters";
    std::map<std::string, std::string> entries;
};
