#include "time/TimelinePrinter.h"

#include "time/TimelineText.h"
#include "time/TrackContainer.h"

#include <sstream>

namespace {

void printSwitches(std::ostream& out, const TrackStartStop& track) {
    for (const StartStopKeyframe& k : track.getKeyframes()) {
        if (k.kind == StartKeyframe) {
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
        out << "    " << k.row << " " << timeline_text::interpolationWord(k.interpolation) << " "
            << timeline_text::valueWord(k.value) << "\n";
    }
}

}  // namespace

std::string TimelinePrinter::print(const TrackContainer& container) {
    std::ostringstream out;
    bool first = true;
    for (const auto& [name, set] : container.getSets()) {
        if (!first) out << "\n";
        first = false;
        out << "instance " << name << " priority " << set->getStartStop().getPriority() << "\n";
        printSwitches(out, set->getStartStop());
        for (int i = 0; i < set->getTrackCount(); ++i) printTrack(out, set->getTrackAt(i));
    }
    return out.str();
}
