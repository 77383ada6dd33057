/*
 * Answers from the sorted start and stop keyframes whether a row is drawn and into which target.
 * The lookups rely on starts and stops alternating, which validate checks and addKeyframe does not
 * enforce.
 */
#include "time/TrackStartStop.h"

#include "core/Log.h"

TrackStartStop::TrackStartStop(int32_t priority) : priority(priority) {}

// The first keyframe at or after the row decides: a start there is active only
// in its own row, anything else (a stop) means the row lies inside an interval.
bool TrackStartStop::isActive(uint32_t row) const {
    // With a start at 10 and a stop at 20, rows 10 to 20 are active; row 21 finds no keyframe and
    // is not.
    const size_t k = firstAtOrAfter(row);
    if (k == keyframes.size()) return false;
    if (keyframes[k].kind == StartKeyframe) return keyframes[k].row == row;
    return true;
}

const StartStopKeyframe* TrackStartStop::targetKeyframeAt(uint32_t row) const {
    const size_t k = firstAtOrAfter(row);
    if (k == keyframes.size()) return nullptr;
    // In alternating keyframes the one before a stop is the start that opened the interval. A stop
    // at index 0 has none.
    if (keyframes[k].kind != StartKeyframe) return k > 0 ? &keyframes[k - 1] : nullptr;
    return keyframes[k].row == row ? &keyframes[k] : nullptr;
}

FrameBufferObject* TrackStartStop::targetAt(uint32_t row) const {
    const StartStopKeyframe* keyframe = targetKeyframeAt(row);
    return keyframe ? keyframe->targetFbo : nullptr;
}

// An empty track passes, and so does a last start without a stop, which is active in its own row
// alone.
bool TrackStartStop::validate() const {
    bool expectStart = true;
    for (const StartStopKeyframe& k : keyframes) {
        const int32_t expected = expectStart ? StartKeyframe : StopKeyframe;
        if (k.kind != expected) {
            Log() << "--> row = " << k.row << ", row=" << k.row << ", type = " << k.kind;
            Log() << "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A "
                  << (expectStart ? "START" : "STOP") << " KEYFRAME!";
            return false;
        }
        expectStart = !expectStart;
    }
    return true;
}

void TrackStartStop::collectKeyframes(uint32_t fromRow, uint32_t toRow, std::vector<StartStopKeyframe>& list) const {
    size_t i = firstAtOrAfter(fromRow);
    if (i == keyframes.size()) return;
    if (keyframes[i].kind == StopKeyframe) {
        if (i == 0) return;
        // Stepping back from the stop picks up the start of the interval that fromRow lies in:
        // with 10 to 20, rows 15 to 17 give both keyframes.
        --i;
    }
    for (; i < keyframes.size() && keyframes[i].row <= toRow; ++i) list.push_back(keyframes[i]);
    if (i < keyframes.size() && keyframes[i].kind == StopKeyframe) list.push_back(keyframes[i]);
}
