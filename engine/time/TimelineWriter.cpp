/*
 * Edits timeline text by line. merge() checks the text with the parser, scan() notes where each
 * instance, track and key stands, the merge and append methods plan the edits, and assemble()
 * builds the result. Until then no line moves: removals are flags in `removed`, new lines wait in
 * `inserted`, and a changed key overwrites its own entry in `lines`. The line indexes from scan()
 * therefore stay valid throughout.
 */
#include "time/TimelineWriter.h"

#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TimelineText.h"
#include "time/TrackContainer.h"

#include <algorithm>

namespace {

std::string indentOf(const std::string& line) { return line.substr(0, line.find_first_not_of(" \t")); }

// The line with its statement replaced; indentation, comment and line end stay.
std::string rewritten(const std::string& line, const std::string& statement) {
    const size_t begin = line.find_first_not_of(" \t");
    const size_t comment = line.find('#');
    const std::string code = line.substr(0, comment);
    // One past the last character of the statement. Putting "8 linear 2" into "  8 linear 1  #
    // peak" gives begin 2 and end 12, so both blanks before the comment survive, as would a "\r"
    // at the line's end.
    const size_t end = code.find_last_not_of(" \t\r\v\f") + 1;
    return line.substr(0, begin) + statement + line.substr(end);
}

}  // namespace

bool TimelineWriter::merge(const std::string& text, const TrackContainer& values) {
    TrackContainer parsed;
    TimelineParser parser;
    // scan() indexes words and follows the current instance without checking; it may do so only
    // because the text has parsed here.
    if (!parser.parse(text, parsed)) {
        error = parser.getError();
        return false;
    }
    scan(text);
    for (const auto& [name, set] : values.getSets()) {
        if (!mergeSet(*set)) return false;
    }
    assemble();
    return true;
}

void TimelineWriter::scan(const std::string& text) {
    lines.clear();
    inserted.clear();
    instances.clear();
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find('\n', begin);
        // "a\nb\n" gives two lines, not a third empty one; endsWithLineEnd remembers the final
        // line end.
        lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    endsWithLineEnd = !text.empty() && text.back() == '\n';
    removed.assign(lines.size(), false);
    InstanceLines* instance = nullptr;
    TrackLines* track = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> words = timeline_text::words(lines[i]);
        if (words.empty()) continue;
        if (words[0] == "instance") {
            // Pointers into a std::map stay valid while other entries are added, so `instance` and
            // `track` can be kept across lines.
            instance = &instances[words[1]];
            instance->trackIndent = indentOf(lines[i]) + "  ";
            track = nullptr;
        } else if (words[0] == "track") {
            track = &instance->tracks[words[1]];
            track->header = i;
            // The instance's first track sets the indentation for tracks added later; until one is
            // seen, it is two spaces more than the instance line's.
            if (instance->tracks.size() == 1) instance->trackIndent = indentOf(lines[i]);
        } else if (track && words[0] != "start" && words[0] != "stop" && words[0] != "switch") {
            InterpolateKeyframe keyframe;
            timeline_text::parseRow(words[0], keyframe.row);
            timeline_text::parseInterpolation(words[1], keyframe.interpolation);
            timeline_text::parseValue(words[2], keyframe.value);
            track->keys.push_back({i, keyframe});
        }
        // Only statements count, so a new track goes in above the blank lines and comments that
        // trail the block.
        instance->last = i;
    }
}

bool TimelineWriter::mergeSet(const TrackSet& set) {
    const auto found = instances.find(set.getName());
    if (found == instances.end()) return appendSet(set);
    const InstanceLines& instance = found->second;
    for (int i = 0; i < set.getTrackCount(); ++i) {
        const TrackInterpolate& track = set.getTrackAt(i);
        const auto known = instance.tracks.find(track.getName());
        if (known != instance.tracks.end()) {
            mergeTrack(known->second, track);
        } else if (!appendTrack(set.getName(), {instance.last + 1, NewTrack}, instance.trackIndent, track)) {
            return false;
        }
    }
    return true;
}

void TimelineWriter::mergeTrack(const TrackLines& text, const TrackInterpolate& track) {
    std::string indent = indentOf(lines[text.header]) + "  ";
    // The first key's own indentation is preferred; two spaces below the track line is the
    // fallback for a track without keys.
    if (!text.keys.empty()) indent = indentOf(lines[text.keys.front().line]);
    // The text's keys by row, each with its line.
    std::map<uint32_t, size_t> written;
    size_t lastLine = text.header;
    for (const KeyLine& key : text.keys) {
        // Removed keys are entered too: their line still marks a valid place for an insertion.
        written[key.keyframe.row] = key.line;
        // The keys need not stand in row order in the text, so the last line is the largest index,
        // not that of the highest row.
        lastLine = std::max(lastLine, key.line);
        const InterpolateKeyframe* wanted = track.findKeyframe(key.keyframe.row);
        if (!wanted) {
            removed[key.line] = true;
        } else if (!timeline_text::sameKeyframe(*wanted, key.keyframe)) {
            lines[key.line] = rewritten(lines[key.line], TimelinePrinter::keyframeStatement(*wanted));
        }
    }
    // A new key goes before the text's next key in row order, or after its last.
    for (const InterpolateKeyframe& wanted : track.getKeyframes()) {
        if (written.count(wanted.row)) continue;
        const auto next = written.upper_bound(wanted.row);
        inserted[{next == written.end() ? lastLine + 1 : next->second, TrackKeys}].push_back(
            indent + TimelinePrinter::keyframeStatement(wanted));
    }
}

bool TimelineWriter::appendTrack(const std::string& instance, Slot slot, const std::string& indent,
                                 const TrackInterpolate& track) {
    if (track.getKeyframes().empty()) return true;
    const std::string problem = timeline_text::nameProblem(track.getName(), false);
    if (!problem.empty()) {
        error = "track '" + track.getName() + "' of instance '" + instance + "' " + problem +
                ", which the timeline cannot hold";
        return false;
    }
    // The slot is created only after the checks, so a skipped or refused track leaves no empty
    // entry.
    std::vector<std::string>& added = inserted[slot];
    added.push_back(indent + "track " + track.getName());
    for (const InterpolateKeyframe& keyframe : track.getKeyframes()) {
        added.push_back(indent + "  " + TimelinePrinter::keyframeStatement(keyframe));
    }
    return true;
}

bool TimelineWriter::appendSet(const TrackSet& set) {
    bool keyed = false;
    // Start/stop keyframes alone do not bring an instance into the text; at least one value
    // keyframe is needed.
    for (int i = 0; i < set.getTrackCount(); ++i) keyed = keyed || !set.getTrackAt(i).getKeyframes().empty();
    if (!keyed) return true;
    const std::string problem = timeline_text::nameProblem(set.getName(), true);
    if (!problem.empty()) {
        error = "instance '" + set.getName() + "' " + problem + ", which the timeline cannot hold";
        return false;
    }
    // A blank line before the instance; assemble() drops it after a blank one.
    std::vector<std::string>& added = inserted[{lines.size(), NewInstance}];
    added.push_back("");
    std::string head = TimelinePrinter::instanceHead(set);
    // Without its final line end, the head splits at the remaining ones and the rest is its last
    // line, pushed after the loop.
    head.pop_back();
    for (size_t end; (end = head.find('\n')) != std::string::npos; head.erase(0, end + 1)) {
        added.push_back(head.substr(0, end));
    }
    added.push_back(head);
    for (int i = 0; i < set.getTrackCount(); ++i) {
        // The same slot as the head, so the tracks follow it. In a NewTrack slot they would sort
        // before their own instance line.
        if (!appendTrack(set.getName(), {lines.size(), NewInstance}, "  ", set.getTrackAt(i))) return false;
    }
    return true;
}

void TimelineWriter::assemble() {
    result.clear();
    // The map's last key is the furthest slot, so this tells whether anything follows the text's
    // last line, which then needs a line end.
    const bool appended = !inserted.empty() && inserted.rbegin()->first.first == lines.size();
    // Whether the last line put into the result is blank (or there is none).
    bool afterBlank = true;
    const auto put = [&](const std::string& line) {
        result += line;
        afterBlank = line.find_first_not_of(" \t\r") == std::string::npos;
    };
    auto next = inserted.begin();
    // Runs one past the last line to reach the slots at the end of the text.
    for (size_t i = 0; i <= lines.size(); ++i) {
        // The map is sorted by line and then phase, so one iterator moving forward meets each slot
        // in its turn.
        for (; next != inserted.end() && next->first.first == i; ++next) {
            for (const std::string& line : next->second) {
                if (line.empty() && next->first.second == NewInstance && afterBlank) continue;
                put(line);
                result += "\n";
            }
        }
        // Tested after the insertions, so new lines placed before a removed line still appear.
        if (i == lines.size() || removed[i]) continue;
        put(lines[i]);
        if (i + 1 < lines.size() || endsWithLineEnd || appended) result += "\n";
    }
}
