/*
 * Groups cases by kind in a map and keeps the kinds' first-met order in a separate list, because
 * the map sorts by name.
 */
#include "LeftOut.h"

namespace {

// Enough names to find the cases, not a wall of text.
constexpr size_t namesShown = 4;

}  // namespace

void LeftOut::add(const std::string& kind, const std::string& what) {
    auto [entry, added] = cases.try_emplace(kind);
    if (added) kinds.push_back(kind);
    entry->second.push_back(what);
}

std::vector<std::string> LeftOut::lines() const {
    std::vector<std::string> result;
    for (const std::string& kind : kinds) {
        const std::vector<std::string>& list = cases.at(kind);
        std::string line = "Left out: " + kind + " (";
        for (size_t i = 0; i < list.size() && i < namesShown; ++i) line += (i ? ", " : "") + list[i];
        // Six cases print four names and " and 2 more"; with four or fewer there is no tail.
        if (list.size() > namesShown) line += " and " + std::to_string(list.size() - namesShown) + " more";
        result.push_back(line + ")");
    }
    return result;
}
