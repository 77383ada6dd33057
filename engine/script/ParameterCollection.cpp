/*
 * Keeps owned groups in a map sorted by name; lookups, nameAt and toString all read that one map.
 */
#include "script/ParameterCollection.h"

#include <iterator>

void ParameterCollection::add(const std::string& name, std::unique_ptr<ParameterGroup> group) {
    // The group's own name is made to match its key; it is the name a non-empty group prints.
    group->setName(name);
    groups[name] = std::move(group);
}

ParameterGroup* ParameterCollection::get(const std::string& name) const {
    const auto found = groups.find(name);
    return found == groups.end() ? nullptr : found->second.get();
}

std::string ParameterCollection::nameAt(int i) const {
    if (i < 0 || i >= count()) return "";
    return std::next(groups.begin(), i)->first;
}

std::string ParameterCollection::toString() const {
    std::string text;
    for (const auto& entry : groups) text += entry.second->toString();
    return text;
}
