/*
 * Reads timeline text one statement per line, with the first word choosing the handler. The
 * handlers share a cursor: `set` and `track` point at the instance and the track opened last, so a
 * keyframe goes into whatever the lines above it opened. A handler that refuses its line returns
 * fail(), which puts the current line number before the message, and parse() stops there.
 * checkStartStop() is a later pass over the filled container and finds its line numbers in what
 * parse() recorded.
 */
#include "time/TimelineParser.h"

#include "time/TimelineText.h"
#include "time/TrackContainer.h"

#include <memory>
#include <sstream>

// Instances read before a bad line stay in the container when this returns false. getError()
// describes this parse only after a false return.
bool TimelineParser::parse(const std::string& text, TrackContainer& container) {
    std::istringstream in(text);
    line = 0;
    switchLines.clear();
    trackLines.clear();
    set = nullptr;
    track = nullptr;
    for (std::string content; std::getline(in, content);) {
        // Counted before blank and comment lines are skipped, so the numbers in errors match the
        // text.
        ++line;
        const std::vector<std::string> words = timeline_text::words(content);
        if (!words.empty() && !parseStatement(words, container)) return false;
    }
    return true;
}

bool TimelineParser::parseStatement(const std::vector<std::string>& words, TrackContainer& container) {
    const std::string& keyword = words[0];
    if (keyword == "instance") return parseInstance(words, container);
    if (keyword == "start" || keyword == "stop" || keyword == "switch") return parseSwitch(words);
    if (keyword == "track") return parseTrack(words);
    uint32_t row;
    // Tried after the keywords: "12 linear 0.5" is a value keyframe, while "-3 linear 0.5" ends as
    // an unknown statement because a row is unsigned and takes no minus.
    if (timeline_text::parseRow(keyword, row)) return parseValueKeyframe(words);
    return fail("unknown statement '" + keyword + "'");
}

bool TimelineParser::parseInstance(const std::vector<std::string>& words, TrackContainer& container) {
    int32_t priority;
    // The size is tested first, so words[2] exists when it is compared.
    if (words.size() != 4 || words[2] != "priority") return fail("expected: instance <name> priority <number>");
    const std::string& name = words[1];
    if (name.find('.') != std::string::npos) return fail("instance name '" + name + "' contains a '.'");
    if (container.getTrackSet(name)) return fail("instance '" + name + "' appears twice");
    if (!timeline_text::parseInt(words[3], priority))
        return fail("priority '" + words[3] + "' is not a 32-bit integer");
    auto created = std::make_unique<TrackSet>(name);
    created->getStartStop().setPriority(priority);
    // The raw pointer is taken before the container receives ownership; the lines that follow add
    // to the set through it.
    set = created.get();
    // Without this, a keyframe directly below the new instance line would land in the previous
    // instance's track.
    track = nullptr;
    container.addTrackSet(std::move(created));
    return true;
}

// start <row> [<target>], stop <row>, switch <row> <kind>
bool TimelineParser::parseSwitch(const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    if (!set) return fail("'" + keyword + "' before the first instance");
    // Only "start" has an optional word, so it passes with two words or three; the keyframe's
    // target is then left as constructed.
    const size_t expected = keyword == "stop" ? 2 : 3;
    if (words.size() != expected && !(keyword == "start" && words.size() == 2)) {
        return fail(keyword == "start"  ? "expected: start <row> [<target>]"
                    : keyword == "stop" ? "expected: stop <row>"
                                        : "expected: switch <row> <kind>");
    }
    StartStopKeyframe keyframe;
    if (!timeline_text::parseRow(words[1], keyframe.row)) return fail("row '" + words[1] + "' is not a row number");
    // One keyframe per row also keeps switchLines unambiguous, since it holds a single line for
    // each instance and row.
    if (set->getStartStop().findKeyframe(keyframe.row)) {
        return fail("row " + words[1] + " already has a start/stop keyframe");
    }
    // "stop" has no branch here: its keyframe keeps the kind that StartStopKeyframe is constructed
    // with.
    if (keyword == "start") {
        keyframe.kind = StartKeyframe;
        if (words.size() == 3) keyframe.target = words[2];
    } else if (keyword == "switch") {
        if (!timeline_text::parseInt(words[2], keyframe.kind)) return fail("kind '" + words[2] + "' is not a number");
        // These two kinds have keywords of their own, so "switch 8 1" is refused in favour of
        // "start 8".
        if (keyframe.kind == StartKeyframe || keyframe.kind == StopKeyframe)
            return fail("write kinds 0 and 1 as stop and start");
    }
    set->getStartStop().addKeyframe(keyframe);
    switchLines[set->getName()][keyframe.row] = line;
    return true;
}

bool TimelineParser::checkStartStop(const TrackContainer& container) {
    int firstBad = 0;
    std::string problem;
    for (const auto& [name, checked] : container.getSets()) {
        bool expectStart = true;
        for (const StartStopKeyframe& keyframe : checked->getStartStop().getKeyframes()) {
            const int32_t expected = expectStart ? StartKeyframe : StopKeyframe;
            expectStart = !expectStart;
            if (keyframe.kind == expected) continue;
            const int at = switchLines[name][keyframe.row];
            if (firstBad == 0 || at < firstBad) {
                firstBad = at;
                problem = "instance '" + name + "' needs a " + (expected == StartKeyframe ? "start" : "stop") +
                          " at row " + std::to_string(keyframe.row) +
                          ": its start/stop keyframes go start, stop, start, ... in row order";
            }
            // After one mismatch the expected order is out of step, so later keyframes of this
            // instance would be blamed wrongly.
            break;
        }
    }
    if (firstBad == 0) return true;
    // fail() prints `line`, which still stands at the end of the text after a parse.
    line = firstBad;
    return fail(problem);
}

bool TimelineParser::parseTrack(const std::vector<std::string>& words) {
    if (!set) return fail("'track' before the first instance");
    if (words.size() != 2) return fail("expected: track <name>");
    // Track names are unique within an instance only; another instance may use the same one.
    if (set->getTrack(words[1]))
        return fail("track '" + words[1] + "' appears twice in instance '" + set->getName() + "'");
    auto created = std::make_unique<TrackInterpolate>(words[1]);
    track = created.get();
    set->addTrack(std::move(created));
    trackLines.push_back({set->getName(), words[1], line});
    return true;
}

// <row> <interpolation> <value>
bool TimelineParser::parseValueKeyframe(const std::vector<std::string>& words) {
    if (!track) return fail("a value keyframe outside a track");
    if (words.size() != 3) return fail("expected: <row> <interpolation> <value>");
    InterpolateKeyframe keyframe;
    // The result can be ignored because parseStatement() comes here only after the same word
    // parsed as a row.
    timeline_text::parseRow(words[0], keyframe.row);
    if (track->findKeyframe(keyframe.row))
        return fail("row " + words[0] + " already has a keyframe in this track");
    if (!timeline_text::parseInterpolation(words[1], keyframe.interpolation)) {
        return fail("unknown interpolation '" + words[1] + "'");
    }
    if (!timeline_text::parseValue(words[2], keyframe.value)) return fail("value '" + words[2] + "' is not a number");
    track->addKeyframe(keyframe);
    return true;
}

bool TimelineParser::fail(const std::string& message) {
    error = "line " + std::to_string(line) + ": " + message;
    return false;
}
