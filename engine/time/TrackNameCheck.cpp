/*
 * Looks a timeline track's name up among the declared ones and words a report when it is absent,
 * with a suggestion from nearest, which ranks the declared names by distance.
 */
#include "time/TrackNameCheck.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr size_t nearDistance = 2;

}  // namespace

std::string TrackNameCheck::problem(const std::string& instance, const std::string& track,
                                    const std::vector<std::string>& declared) {
    if (std::find(declared.begin(), declared.end(), track) != declared.end()) return "";
    const std::string head = instance + " has no track '" + track + "'";
    const std::string near = nearest(track, declared);
    return near.empty() ? head + ", its keys are not read" : head + ": did you mean '" + near + "'?";
}

std::string TrackNameCheck::nearest(const std::string& name, const std::vector<std::string>& declared) {
    std::string best;
    // Starting one above the limit lets only distances up to 2 win.
    size_t bestDistance = nearDistance + 1;
    for (const std::string& candidate : declared) {
        const size_t d = distance(name, candidate);
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// One row of the edit table at a time.
size_t TrackNameCheck::distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        // Until its update, row[j] belongs to the previous letter of a. diagonal keeps the old
        // row[j - 1], which is overwritten by the time cell j needs it. For 'ab' and 'b' the
        // result is 1, the removal of 'a'.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
