// Track: the keyframes of one track in ascending row order, at most one per
// row. TrackInterpolate and TrackStartStop build on it with their own
// keyframe records.
//
// Keyframes are kept by value in a sorted array rather than a tree: tracks are
// searched every frame and change only at load and on a live edit (the
// development mode's timeline text and editor link), so sampling stays a
// plain binary search over contiguous memory.
#pragma once

#include "core/Log.h"

#include <algorithm>
#include <cstdint>
#include <vector>

template <class Keyframe>
class Track {
public:
    // Stores the keyframe at its row, replacing one already there.
    void addKeyframe(const Keyframe& keyframe) {
        const size_t at = firstAtOrAfter(keyframe.row);
        if (at < keyframes.size() && keyframes[at].row == keyframe.row) {
            keyframes[at] = keyframe;
        } else {
            keyframes.insert(keyframes.begin() + static_cast<std::ptrdiff_t>(at), keyframe);
        }
    }

    // Moves the keyframe at fromRow to toRow, replacing what is there; does
    // nothing when the rows are equal or no keyframe lies at fromRow.
    void moveKeyframe(uint32_t fromRow, uint32_t toRow) {
        const size_t at = firstAtOrAfter(fromRow);
        if (fromRow == toRow || at == keyframes.size() || keyframes[at].row != fromRow) return;
        Keyframe moved = keyframes[at];
        keyframes.erase(keyframes.begin() + static_cast<std::ptrdiff_t>(at));
        moved.row = toRow;
        addKeyframe(moved);
        Log() << "Moved row from " << fromRow << " to " << toRow;
    }

    // Removes the keyframe at row; false when there is none.
    bool removeKeyframe(uint32_t row) {
        const size_t at = firstAtOrAfter(row);
        if (at == keyframes.size() || keyframes[at].row != row) return false;
        keyframes.erase(keyframes.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    // Puts another track's keyframes (ascending rows) in place of these, for
    // editing while the demo runs: whoever holds this track keeps it.
    void replaceKeyframes(const std::vector<Keyframe>& list) { keyframes = list; }
    void replaceKeyframes(const Track& other) { replaceKeyframes(other.keyframes); }

    const std::vector<Keyframe>& getKeyframes() const { return keyframes; }

    // The keyframe at row, or none.
    const Keyframe* findKeyframe(uint32_t row) const {
        const size_t at = firstAtOrAfter(row);
        return at < keyframes.size() && keyframes[at].row == row ? &keyframes[at] : nullptr;
    }

protected:
    // Index of the first keyframe whose row is at least row; size() when none.
    size_t firstAtOrAfter(uint32_t row) const {
        auto found = std::lower_bound(keyframes.begin(), keyframes.end(), row,
                                      [](const Keyframe& k, uint32_t r) { return k.row < r; });
        return static_cast<size_t>(found - keyframes.begin());
    }

    // Index of the first keyframe whose row is greater than row; size() when none.
    size_t firstAfter(uint32_t row) const {
        auto found = std::upper_bound(keyframes.begin(), keyframes.end(), row,
                                      [](uint32_t r, const Keyframe& k) { return r < k.row; });
        return static_cast<size_t>(found - keyframes.begin());
    }

    std::vector<Keyframe> keyframes;
};
