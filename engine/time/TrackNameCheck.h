// TrackNameCheck: whether a timeline track is one the instance's class
// declares. A track the class does not declare is never read, so its keys do
// nothing; the report names it and, when a declared track is near (at most
// two letters inserted, removed or changed), suggests that one.
#pragma once

#include <string>
#include <vector>

class TrackNameCheck {
public:
    // Empty when the class declares the track; otherwise, for the instance
    // named "<instance> (<class>)",
    // "<instance> (<class>) has no track 'alpah': did you mean 'alpha'?", or
    // without a near name "... has no track 'x', its keys are not read".
    static std::string problem(const std::string& instance, const std::string& track,
                               const std::vector<std::string>& declared);
    // The declared name closest to name, within two edits; the first declared
    // one of a tie. Empty when none is that close.
    static std::string nearest(const std::string& name, const std::vector<std::string>& declared);
    // Single-letter insertions, removals and changes that turn a into b.
    static size_t distance(const std::string& a, const std::string& b);
};
