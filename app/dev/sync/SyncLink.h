// SyncLink: the development mode's live link to a sync-tracker editor. It
// requests every value track as "instance:track", puts the keys the editor
// sets or deletes into those tracks (the frame uses them at once), follows the
// editor's row and pause, reports the demo's row when it moves on its own,
// and saves the timeline when the editor says so.
//
// Editor key types become interpolations as EditorKeys says: a key the editor
// got from the exported document and sends back unchanged keeps the
// timeline's keyframe.
//
// The keys the editor sends right after linking (its answer to the track
// requests, until nothing has come for linkQuietMs: a real editor answers a
// few hundred requests over several turns of its event loop) are what it
// holds: the base of the three-way merge (TimelineMerge) that a save makes,
// nothing for a track it shows empty. They change nothing in the demo; the
// tracks where they differ from the timeline are named once. From then on a
// track plays the merge of the base, the timeline's keys and the editor's, so
// a key typed into a track the editor showed empty adds to the timeline's
// keys. After a save the base of every track saved is what the editor held.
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

#include "dev/sync/SyncConnection.h"
#include "dev/sync/SyncProtocol.h"
#include "time/TrackContainer.h"
#include "time/TrackInterpolate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Timer;

class SyncLink {
public:
    // What a save is given, per track the editor holds ("instance", "track"):
    // the keys it started from and the keys it holds now. The save answers
    // with the tracks it refused ("instance:track"), whose base stays.
    struct EditorSave {
        TrackContainer base;
        TrackContainer theirs;
        std::vector<std::string> refused;
    };
    // save writes the timeline text and says whether it did.
    using SaveFunction = std::function<bool(EditorSave&)>;

    SyncLink(TrackContainer& tracks, Timer& clock, SaveFunction save);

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
    // Saves the editor's keys now (the editor's Remote Export asks for it).
    bool saveNow();
    // The keys the editor started from and holds now, per track.
    EditorSave heldKeys() const;
    // The tracks ("instance:track") the editor changed since it linked or
    // last saved, and of those the ones the last save refused.
    std::vector<std::string> unsavedTracks() const;
    std::vector<std::string> refusedTracks() const;
    // Track names as the link's messages list them: the first three, then
    // ", ..." for the rest.
    static std::string firstNames(const std::vector<std::string>& names);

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
    // The editor has sent all it holds once nothing came for this long.
    static constexpr uint32_t linkQuietMs = 1000;

private:
    void collectTracks();
    void restart();
    bool requestTracks();
    bool applyPending(int keyLimit);
    void finishFrame();
    void handle(const sync_protocol::Message& message);
    void setKey(const sync_protocol::Message& message);
    void startLinking();
    void finishLinking();
    // The track's keys: the merge of the base, the timeline's and the editor's.
    void remerge(uint32_t track);
    void refuseLateKey(uint32_t track);
    uint32_t lastRow() const;
    void deleteKey(const sync_protocol::Message& message);
    void setRow(uint32_t row);
    void setPaused(bool paused);
    void reportRow();
    void drop(const std::string& why);

    TrackContainer& tracks;
    Timer& clock;
    SaveFunction save;
    SyncConnection connection;
    std::vector<std::string> names;
    std::vector<std::string> instances;
    std::vector<TrackInterpolate*> byIndex;
    // Whether the editor has changed keys of each track on this connection.
    std::vector<bool> fromEditor;
    // The timeline's keys of each track when the editor first changed one.
    std::vector<TrackInterpolate> timelineKeys;
    // What the editor held when it linked, then at the last save; and now.
    std::vector<TrackInterpolate> base;
    std::vector<TrackInterpolate> editorKeys;
    // The editor is still sending what it holds; the clock's tick when it
    // last sent anything.
    bool linking = false;
    uint32_t lastHeardMs = 0;
    // Whether the last save refused each track.
    std::vector<bool> refused;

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
