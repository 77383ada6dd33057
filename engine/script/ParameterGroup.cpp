/*
 * Reads a sorted map of texts by position or by key; keyAt and valueAt share entryAt, which turns
 * an index out of range into end().
 */
#include "script/ParameterGroup.h"

#include <iterator>

std::map<std::string, std::string>::const_iterator ParameterGroup::entryAt(int i) const {
    if (i < 0 || i >= count()) return entries.end();
    return std::next(entries.begin(), i);
}

std::string ParameterGroup::keyAt(int i) const {
    const auto entry = entryAt(i);
    return entry == entries.end() ? "" : entry->first;
}

std::string ParameterGroup::valueAt(int i) const {
    const auto entry = entryAt(i);
    return entry == entries.end() ? "" : entry->second;
}

std::string ParameterGroup::get(const std::string& key) const {
    const auto found = entries.find(key);
    // A key stored with the value "NULL" reads the same as a missing one; has tells them apart.
    return found == entries.end() ? "NULL" : found->second;
}

std::string ParameterGroup::toString() const {
    if (entries.empty()) return "ParameterGroup{ EMPTY }\n";
    std::string text = name + " {\n";
    for (const auto& [key, value] : entries) text += "    " + key + " = " + value + ";\n";
    return text + "}\n";
}
