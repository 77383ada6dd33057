#include "SyncLink.h"

#include "DevKeys.h"

#include "core/Log.h"
#include "time/EditorKeys.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"

#include <algorithm>
#include <climits>

SyncLink::SyncLink(TrackContainer& tracks, Timer& clock, std::function<bool()> save)
    : tracks(tracks), clock(clock), save(std::move(save)) {}

void SyncLink::collectTracks() {
    names.clear();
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
            byIndex.push_back(&track);
        }
    }
    fromEditor.assign(byIndex.size(), false);
    timelineKeys.assign(byIndex.size(), TrackInterpolate(""));

    refusedLate.assign(byIndex.size(), false);
}

void SyncLink::setRange(uint32_t startMs, uint32_t endMs) {
    firstMs = startMs;
    lastMs = std::max(startMs, endMs);
}

uint32_t SyncLink::lastRow() const {
    return static_cast<uint32_t>(static_cast<uint64_t>(lastMs) * clock.getRowRate() / 1000);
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
    return true;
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
    // A backlog is left in the socket, which then holds the editor back.
    const bool open = pending.size() >= maxBytesPerFrame || connection.receive(pending, maxBytesPerFrame);
    const bool valid = applyPending(open ? maxKeysPerFrame : INT_MAX);
    finishFrame();
    if (!valid) return;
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
    if (saveRequested && save) save();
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
    TrackInterpolate& track = *byIndex[message.track];
    TrackInterpolate& timeline = timelineKeys[message.track];
    InterpolateKeyframe keyframe;
    const InterpolateKeyframe* was = (fromEditor[message.track] ? timeline : track).findKeyframe(message.row);
    if (!EditorKeys::keyframeOf(message.row, message.value, message.keyType, was, keyframe)) {
        Log() << "Sync: key of unknown type " << static_cast<int>(message.keyType) << " on "
              << names[message.track] << " ignored";
        return;
    }
    if (message.row > lastRow()) {
        refuseLateKey(message.track);
        return;
    }
    if (!fromEditor[message.track]) {
        timeline.replaceKeyframes(track);
        track.replaceKeyframes(std::vector<InterpolateKeyframe>{});
        fromEditor[message.track] = true;
    }
    track.addKeyframe(keyframe);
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
    byIndex[message.track]->removeKeyframe(message.row);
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
