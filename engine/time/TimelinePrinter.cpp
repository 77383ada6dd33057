/*
 * Builds timeline text from a container by walking its sets, and for each one its start/stop
 * keyframes and then its value tracks. instanceHead() and keyframeStatement() are also what
 * TimelineWriter inserts into existing text, so a change to their layout changes both outputs.
 */
#include "time/TimelinePrinter.h"

#include "time/TimelineText.h"
#include "time/TrackContainer.h"

#include <sstream>

namespace {

void printSwitches(std::ostream& out, const TrackStartStop& track) {
    for (const StartStopKeyframe& k : track.getKeyframes()) {
        if (k.kind == StartKeyframe) {
            // An empty target leaves a blank at the end of the line; the parser splits "start 8 "
            // into two words and accepts it.
            out << "  start " << k.row << " " << k.target << "\n";
        } else if (k.kind == StopKeyframe) {
            out << "  stop " << k.row << "\n";
        } else {
            out << "  switch " << k.row << " " << k.kind << "\n";
        }
    }
}

void printTrack(std::ostream& out, const TrackInterpolate& track) {
    out << "  track " << track.getName() << "\n";
    for (const InterpolateKeyframe& k : track.getKeyframes()) {
        out << "    " << TimelinePrinter::keyframeStatement(k) << "\n";
    }
}

}  // namespace

std::string TimelinePrinter::instanceHead(const TrackSet& set) {
    std::ostringstream out;
    out << "instance " << set.getName() << " priority " << set.getStartStop().getPriority() << "\n";
    printSwitches(out, set.getStartStop());
    return out.str();
}

std::string TimelinePrinter::keyframeStatement(const InterpolateKeyframe& keyframe) {
    return std::to_string(keyframe.row) + " " + timeline_text::interpolationWord(keyframe.interpolation) + " " +
           timeline_text::valueWord(keyframe.value);
}

std::string TimelinePrinter::print(const TrackContainer& container) {
    std::ostringstream out;
    bool first = true;
    for (const auto& [name, set] : container.getSets()) {
        // Written before every instance but the first, so the text does not end in a blank line.
        if (!first) out << "\n";
        first = false;
        out << instanceHead(*set);
        for (int i = 0; i < set->getTrackCount(); ++i) printTrack(out, set->getTrackAt(i));
    }
    return out.str();
}
