// SyncLink: the development mode's live link to a sync-tracker editor. It
// requests every value track as "instance:track", puts the keys the editor
// sets or deletes into those tracks (the frame uses them at once), follows the
// editor's row and pause, reports the demo's row when it moves on its own,
// and saves the timeline when the editor says so.
//
// Editor key types become interpolations as EditorKeys says: a key the editor
// got from the exported document and sends back unchanged keeps the
// timeline's keyframe. A track the editor sends keys for takes the editor's
// keys in place of its own.
//
// Anything wrong with the link (refused, dropped, a message that makes no
// sense) is one message; the demo then plays on with the tracks as they are.
#pragma once

#include "SyncConnection.h"
#include "SyncProtocol.h"
#include "time/TrackInterpolate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Timer;
class TrackContainer;

class SyncLink {
public:
    // save writes the timeline text and says whether it did.
    SyncLink(TrackContainer& tracks, Timer& clock, std::function<bool()> save);

    // The times the editor may move the demo to: the script's start to where
    // the show stops. Keys after the last row of that range are refused, with
    // one message per track. Without a range the editor may go anywhere.
    void setRange(uint32_t startMs, uint32_t endMs);
    // Connects, greets and requests the tracks; false after one message.
    bool connect(const std::string& host, uint16_t port);
    // Once a frame, before the clock is read.
    void update();
    bool isConnected() const { return connection.isOpen(); }

    const std::vector<std::string>& getTrackNames() const { return names; }

    // How many bytes one update takes in at most; the rest waits a frame.
    static constexpr size_t maxBytesPerFrame = 64 * 1024;
    static constexpr int timeoutMs = 2000;

private:
    void collectTracks();
    bool applyPending();
    void handle(const sync_protocol::Message& message);
    void setKey(const sync_protocol::Message& message);
    void refuseLateKey(uint32_t track);
    uint32_t lastRow() const;
    void deleteKey(const sync_protocol::Message& message);
    void setRow(uint32_t row);
    void setPaused(bool paused);
    void reportRow();
    void drop(const std::string& why);

    TrackContainer& tracks;
    Timer& clock;
    std::function<bool()> save;
    SyncConnection connection;
    std::vector<std::string> names;
    std::vector<TrackInterpolate*> byIndex;
    // Whether the editor has sent keys for each track on this connection.
    std::vector<bool> fromEditor;
    // The keys each track held when the editor's first key replaced them.
    std::vector<TrackInterpolate> timelineKeys;

    // Whether a key after the last row was refused on each track.
    std::vector<bool> refusedLate;
    std::vector<uint8_t> pending;
    uint32_t reportedRow = UINT32_MAX;
    uint32_t firstMs = 0;
    uint32_t lastMs = UINT32_MAX;
};
