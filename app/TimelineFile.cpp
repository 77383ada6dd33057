#include "TimelineFile.h"

#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TrackContainer.h"
#include "time/TrackUpdate.h"

#include <fstream>
#include <iostream>
#include <sstream>

bool TimelineFile::read(TrackContainer& into, FileStamp& readStamp) {
    readStamp = FileStamp::of(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cout << "Timeline '" << path << "' cannot be read" << std::endl;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    TimelineParser parser;
    if (!parser.parse(text.str(), into)) {
        std::cout << "Timeline '" << path << "' not applied: " << parser.getError() << std::endl;
        return false;
    }
    return true;
}

bool TimelineFile::apply(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    TrackContainer edited;
    FileStamp readStamp;
    const bool parsed = read(edited, readStamp);
    // A failed read is reported once; the next change tries again.
    stamp = readStamp;
    if (!parsed) return false;
    const std::string editedLayout = TrackUpdate::layout(edited);
    if (applied && editedLayout != layout) {
        std::cout << "Timeline '" << path << "' adds or removes instances or tracks: restart the demo to use it"
                  << std::endl;
        return false;
    }
    if (!TrackUpdate::apply(edited, live, lookup)) {
        std::cout << "Timeline '" << path << "' not applied: its start/stop keyframes do not alternate" << std::endl;
        return false;
    }
    layout = editedLayout;
    applied = true;
    return true;
}

bool TimelineFile::start(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    watching = FileStamp::of(path).exists;
    if (!watching) {
        std::cout << "No timeline text at '" << path
                  << "': live editing of the timeline is off, the compiled tracks play as they are" << std::endl;
        return false;
    }
    if (!apply(live, lookup)) return false;
    std::cout << "Timeline '" << path << "' applied; edits are followed" << std::endl;
    return true;
}

void TimelineFile::poll(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    if (!watching || FileStamp::of(path) == stamp) return;
    if (apply(live, lookup)) std::cout << "Timeline '" << path << "' reloaded" << std::endl;
}

bool TimelineFile::save(const TrackContainer& live) {
    if (!watching) {
        std::cout << "No timeline text at '" << path << "': nothing saved" << std::endl;
        return false;
    }
    TrackContainer text;
    FileStamp readStamp;
    if (!read(text, readStamp)) {
        std::cout << "Timeline not saved" << std::endl;
        return false;
    }
    for (const auto& [name, set] : live.getSets()) {
        for (int i = 0; i < set->getTrackCount(); ++i) {
            const TrackInterpolate& track = set->getTrackAt(i);
            TrackSet* target = text.getTrackSet(name);
            TrackInterpolate* written = target ? target->getTrack(track.getName()) : nullptr;
            if (!written && track.getKeyframes().empty()) continue;
            if (!target) {
                text.addTrackSet(std::make_unique<TrackSet>(name));
                target = text.getTrackSet(name);
            }
            if (!written) {
                target->addTrack(std::make_unique<TrackInterpolate>(track.getName()));
                written = target->getTrack(track.getName());
            }
            written->replaceKeyframes(track.getKeyframes());
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << TimelinePrinter::print(text);
    if (!out.flush()) {
        std::cout << "Timeline '" << path << "' cannot be written" << std::endl;
        return false;
    }
    out.close();
    stamp = FileStamp::of(path);
    layout = TrackUpdate::layout(text);
    applied = true;
    std::cout << "Timeline saved to '" << path << "'" << std::endl;
    return true;
}
