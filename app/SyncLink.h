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
// sense) is one message; the demo then plays on with the tracks as they are,
// and tries again every relinkIntervalMs without a word until the editor is
// back, as the tracker's own player does.
//
// A frame does a bounded amount of the editor's work, whatever it sends: at
// most maxKeysPerFrame keys (the rest waits for the next frame), one seek to
// the last row it asked for and one save however many it asked for.
#pragma once

#include "SyncConnection.h"
#include "SyncProtocol.h"
#include "time/TrackInterpolate.h"

#include <cstdint>
#include <functional>
#include <optional>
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
    // Once a frame, before update: when the link is down, connects again
    // once relinkIntervalMs have passed since the last try (nowMs is a
    // millisecond tick count). Only a success is reported.
    void relink(uint32_t nowMs);
    // Once a frame, before the clock is read.
    void update();
    bool isConnected() const { return connection.isOpen(); }

    const std::vector<std::string>& getTrackNames() const { return names; }

    // How many bytes one update takes in at most; the rest waits a frame.
    static constexpr size_t maxBytesPerFrame = 64 * 1024;
    // Keys set or deleted in one frame at most; a burst takes a few frames.
    static constexpr int maxKeysPerFrame = 256;
    static constexpr int timeoutMs = 2000;
    // A try to link again waits this long at most for the editor, so a host
    // that does not answer costs a frame no more than that.
    static constexpr int relinkTimeoutMs = 100;
    static constexpr uint32_t relinkIntervalMs = 1500;

private:
    void collectTracks();
    void restart();
    bool requestTracks();
    bool applyPending(int keyLimit);
    void finishFrame();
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
    // What the messages of this frame asked for, done once at its end.
    bool saveRequested = false;
    bool rowRequested = false;
    uint32_t requestedRow = 0;
    std::string host;
    uint16_t port = 0;
    // The tick of the last try to link, or of the last frame linked.
    std::optional<uint32_t> lastTry;
    uint32_t reportedRow = UINT32_MAX;
    uint32_t firstMs = 0;
    uint32_t lastMs = UINT32_MAX;
};
