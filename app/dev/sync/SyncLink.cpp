#include "dev/sync/SyncLink.h"

#include "dev/DevKeys.h"

#include "core/Log.h"
#include "time/DemoTime.h"
#include "time/EditorKeys.h"
#include "time/TimelineMerge.h"
#include "time/TimelineText.h"
#include "time/Timer.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

bool sameKeys(const TrackInterpolate& a, const TrackInterpolate& b) {
    return std::equal(a.getKeyframes().begin(), a.getKeyframes().end(), b.getKeyframes().begin(),
                      b.getKeyframes().end(), timeline_text::sameKeyframe);
}

void addTrack(TrackContainer& into, const std::string& instance, const TrackInterpolate& track) {
    if (!into.getTrackSet(instance)) into.addTrackSet(std::make_unique<TrackSet>(instance));
    auto copy = std::make_unique<TrackInterpolate>(track.getName());
    copy->replaceKeyframes(track);
    into.getTrackSet(instance)->addTrack(std::move(copy));
}

}  // namespace

SyncLink::SyncLink(TrackContainer& tracks, Timer& clock, SaveFunction save)
    : tracks(tracks), clock(clock), save(std::move(save)) {}

void SyncLink::collectTracks() {
    names.clear();
    instances.clear();
    byIndex.clear();
    for (const auto& [instance, set] : tracks.getSets()) {
        for (int i = 0; i < set->getTrackCount(); ++i) {
            TrackInterpolate& track = set->getTrackAt(i);
            const std::string name = instance + ":" + track.getName();
            if (name.size() > sync_protocol::maxTrackNameSize) {
                Log() << "Sync: track name too long for the editor, not linked: " << name.substr(0, 64) << "...";
                continue;
            }
            names.push_back(name);
            instances.push_back(instance);
            byIndex.push_back(&track);
        }
    }
    fromEditor.assign(byIndex.size(), false);
    timelineKeys.assign(byIndex.size(), TrackInterpolate(""));
    base.assign(byIndex.size(), TrackInterpolate(""));
    editorKeys.assign(byIndex.size(), TrackInterpolate(""));
    refused.assign(byIndex.size(), false);
    refusedLate.assign(byIndex.size(), false);
}

void SyncLink::setRange(uint32_t startMs, uint32_t endMs) {
    firstMs = startMs;
    lastMs = std::max(startMs, endMs);
}

uint32_t SyncLink::lastRow() const {
    return static_cast<uint32_t>(demo_time::rowAt(lastMs, clock.getRowRate()));
}

// A new connection starts afresh: the editor numbers the tracks again and
// sends every key it holds.
void SyncLink::restart() {
    collectTracks();
    pending.clear();
    saveRequested = rowRequested = false;
    reportedRow = UINT32_MAX;
}

bool SyncLink::requestTracks() {
    for (const std::string& name : names)
        if (!connection.send(sync_protocol::getTrack(name))) return false;
    return true;
}

bool SyncLink::connect(const std::string& editorHost, uint16_t editorPort) {
    host = editorHost;
    port = editorPort;
    restart();
    if (!connection.open(host, port, timeoutMs)) {
        Log() << "Sync: " << connection.getError() << "; playing with the demo's own tracks";
        return false;
    }
    if (!requestTracks()) {
        drop(connection.getError());
        return false;
    }
    Log() << "Sync: linked to the editor at " << host << ":" << port << ", " << names.size() << " tracks";
    startLinking();
    return true;
}

void SyncLink::startLinking() {
    linking = true;
    lastHeardMs = clock.now();
}

void SyncLink::relink(uint32_t nowMs) {
    if (host.empty()) return;
    if (connection.isOpen() || !lastTry) {
        lastTry = nowMs;
        return;
    }
    if (nowMs - *lastTry < relinkIntervalMs) return;
    lastTry = nowMs;
    if (!connection.open(host, port, relinkTimeoutMs)) return;
    restart();
    if (!requestTracks()) {
        connection.close();
        return;
    }
    startLinking();
    Log() << "Sync: linked again to the editor at " << host << ":" << port << ", " << names.size() << " tracks";
}

void SyncLink::drop(const std::string& why) {
    connection.close();
    pending.clear();
    Log() << "Sync: " << why << "; the link is closed, playing on with the tracks as they are";
}

// What arrived is applied even when the editor hung up right after sending
// it (its last edits and a final save often come that way), then all of it,
// since nothing more will come.
void SyncLink::update() {
    if (!connection.isOpen()) return;
    const size_t had = pending.size();
    // A backlog is left in the socket, which then holds the editor back.
    const bool open = pending.size() >= maxBytesPerFrame || connection.receive(pending, maxBytesPerFrame);
    if (pending.size() > had) lastHeardMs = clock.now();
    const bool valid = applyPending(open ? maxKeysPerFrame : INT_MAX);
    finishFrame();
    if (!valid) return;
    if (linking && pending.empty() && clock.now() - lastHeardMs >= linkQuietMs) finishLinking();
    if (!open) {
        const std::string why = connection.getError();
        drop(pending.empty() ? why : why + " in the middle of a message");
        return;
    }
    reportRow();
}

// False when the stream made no sense and the link was dropped. Stops before
// the key after keyLimit keys; the rest waits for the next frame.
bool SyncLink::applyPending(int keyLimit) {
    size_t offset = 0;
    int keys = 0;
    for (;;) {
        sync_protocol::Message message;
        size_t used = 0;
        std::string error;
        const sync_protocol::Parsed parsed =
            sync_protocol::parse(pending.data() + offset, pending.size() - offset, message, used, error);
        if (parsed == sync_protocol::Parsed::Incomplete) break;
        if (parsed == sync_protocol::Parsed::Invalid) {
            drop("the editor sent an " + error);
            return false;
        }
        const bool isKey = message.command == sync_protocol::SetKey || message.command == sync_protocol::DeleteKey;
        if (isKey && keys == keyLimit) break;
        keys += isKey ? 1 : 0;
        offset += used;
        handle(message);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

// The seek and the save the frame's messages asked for, once each: the last
// row asked for, and a save of every key taken so far.
void SyncLink::finishFrame() {
    if (rowRequested) setRow(requestedRow);
    rowRequested = false;
    if (saveRequested) saveNow();
    saveRequested = false;
}

void SyncLink::handle(const sync_protocol::Message& message) {
    switch (message.command) {
    case sync_protocol::SetKey: setKey(message); break;
    case sync_protocol::DeleteKey: deleteKey(message); break;
    case sync_protocol::SetRow:
        rowRequested = true;
        requestedRow = message.row;
        break;
    case sync_protocol::Pause: setPaused(message.paused); break;
    case sync_protocol::SaveTracks: saveRequested = true; break;
    default: break;
    }
}

void SyncLink::setKey(const sync_protocol::Message& message) {
    if (message.track >= byIndex.size()) {
        Log() << "Sync: key for unknown track " << message.track << " ignored";
        return;
    }
    const uint32_t index = message.track;
    const TrackInterpolate& timeline = fromEditor[index] ? timelineKeys[index] : *byIndex[index];
    InterpolateKeyframe keyframe;
    if (!EditorKeys::keyframeOf(message.row, message.value, message.keyType, base[index].findKeyframe(message.row),
                                timeline.findKeyframe(message.row), keyframe)) {
        Log() << "Sync: key of unknown type " << static_cast<int>(message.keyType) << " on " << names[index]
              << " ignored";
        return;
    }
    const std::string why = EditorKeys::refusal(message.row, message.value, lastRow());
    if (message.row > lastRow()) {
        refuseLateKey(index);
        return;
    }
    if (!why.empty()) {
        Log() << "Sync: key at row " << message.row << " of " << names[index] << " not taken, " << why;
        return;
    }
    editorKeys[index].addKeyframe(keyframe);
    if (linking) {
        base[index].addKeyframe(keyframe);
        return;
    }
    remerge(index);
}

void SyncLink::remerge(uint32_t index) {
    if (!fromEditor[index]) {
        timelineKeys[index].replaceKeyframes(*byIndex[index]);
        fromEditor[index] = true;
    }
    std::vector<InterpolateKeyframe> keys;
    uint32_t conflictRow = 0;
    if (!TimelineMerge::mergeTrack(&base[index].getKeyframes(), timelineKeys[index].getKeyframes(),
                                   editorKeys[index].getKeyframes(), keys, conflictRow)) {
        keys = editorKeys[index].getKeyframes();
    }
    byIndex[index]->replaceKeyframes(keys);
}

// What the editor holds is in: say where it differs from the timeline, or
// that it holds nothing, which means it has not opened the timeline's document.
void SyncLink::finishLinking() {
    linking = false;
    std::vector<std::string> differing;
    bool holdsKeys = false;
    for (size_t i = 0; i < byIndex.size(); ++i) {
        holdsKeys = holdsKeys || !editorKeys[i].getKeyframes().empty();
        if (!editorKeys[i].getKeyframes().empty() && !sameKeys(editorKeys[i], *byIndex[i])) differing.push_back(names[i]);
    }
    if (!holdsKeys) {
        Log() << "Sync: the editor holds no keys, so it has not opened the timeline's document: open the one "
              << "tools/dev.sh --sync exported (build/editor/timeline.rocket, File > Open) to see the timeline's keys; "
              << "keys set without it are added to the timeline's";
        return;
    }
    if (differing.empty()) return;
    Log() << "Sync: the editor's keys differ from the timeline's in " << differing.size()
          << (differing.size() == 1 ? " track (" : " tracks (") << firstNames(differing)
          << "): its document is older or newer than the timeline; the demo plays the timeline's keys, and a save "
          << "writes only what is changed in the editor from now on";
}

std::string SyncLink::firstNames(const std::vector<std::string>& names) {
    std::string named;
    for (size_t i = 0; i < names.size() && i < 3; ++i) named += (i ? ", " : "") + names[i];
    if (names.size() > 3) named += ", ...";
    return named;
}

SyncLink::EditorSave SyncLink::heldKeys() const {
    EditorSave keys;
    for (size_t i = 0; i < byIndex.size(); ++i) {
        TrackInterpolate named(byIndex[i]->getName());
        named.replaceKeyframes(base[i]);
        addTrack(keys.base, instances[i], named);
        named.replaceKeyframes(editorKeys[i]);
        addTrack(keys.theirs, instances[i], named);
    }
    return keys;
}

bool SyncLink::saveNow() {
    if (!save) return false;
    EditorSave keys = heldKeys();
    if (!save(keys)) return false;
    for (size_t i = 0; i < byIndex.size(); ++i) {
        refused[i] = std::find(keys.refused.begin(), keys.refused.end(), names[i]) != keys.refused.end();
        if (refused[i]) continue;
        base[i].replaceKeyframes(editorKeys[i]);
        fromEditor[i] = false;
    }
    return true;
}

std::vector<std::string> SyncLink::unsavedTracks() const {
    std::vector<std::string> unsaved;
    for (size_t i = 0; i < byIndex.size(); ++i)
        if (!sameKeys(base[i], editorKeys[i])) unsaved.push_back(names[i]);
    return unsaved;
}

std::vector<std::string> SyncLink::refusedTracks() const {
    std::vector<std::string> named;
    for (size_t i = 0; i < byIndex.size(); ++i)
        if (refused[i] && !sameKeys(base[i], editorKeys[i])) named.push_back(names[i]);
    return named;
}

// The show stops at its last row: a key after it would never be shown, yet a
// save would write it into the timeline.
void SyncLink::refuseLateKey(uint32_t track) {
    if (refusedLate[track]) return;
    refusedLate[track] = true;
    Log() << "Sync: keys after row " << lastRow() << ", where the show stops, are not taken on " << names[track];
}

void SyncLink::deleteKey(const sync_protocol::Message& message) {
    if (message.track >= byIndex.size()) {
        Log() << "Sync: deletion on unknown track " << message.track << " ignored";
        return;
    }
    const uint32_t index = message.track;
    // A key the editor deletes is one it held, even when it did not say so.
    const TrackInterpolate& timeline = fromEditor[index] ? timelineKeys[index] : *byIndex[index];
    const InterpolateKeyframe* held = timeline.findKeyframe(message.row);
    if (!editorKeys[index].findKeyframe(message.row) && !base[index].findKeyframe(message.row) && held)
        base[index].addKeyframe(*held);
    editorKeys[index].removeKeyframe(message.row);
    if (linking) {
        base[index].removeKeyframe(message.row);
        return;
    }
    remerge(index);
}

// A row outside the show's range moves the demo to the range's nearest end;
// the demo then reports the row it stands on, which puts the editor's cursor
// there too.
void SyncLink::setRow(uint32_t row) {
    clock.setTime(std::clamp(dev_keys::rowStart(row, clock.getRowRate()), firstMs, lastMs));
    reportedRow = row;
}

void SyncLink::setPaused(bool paused) {
    if (paused == clock.isPaused()) return;
    if (paused) {
        clock.pause();
    } else {
        clock.play();
    }
}

// The editor's cursor follows the demo when the demo moves by itself (playing,
// or seeking by key); a row the editor set is not echoed.
void SyncLink::reportRow() {
    const uint32_t row = clock.getRow();
    if (row == reportedRow) return;
    reportedRow = row;
    if (!connection.send(sync_protocol::setRow(row))) drop(connection.getError());
}
