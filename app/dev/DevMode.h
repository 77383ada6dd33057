// DevMode: the development mode of the entry (--dev). It hooks into the demo
// system's frame and keys: the keys of DevKeys move in time (the music goes
// along, since the clock seeks it) and run the loader's development aids; the
// window caption shows the time, the row and the frames per second; a few
// times a second the shader sources and the timeline text are checked for
// changes and reloaded (ShaderWatcher, TimelineFile). With an editor address
// it also follows a sync-tracker editor (SyncLink). After any seek the crowd's
// map is refreshed at once (a normal run never seeks, so it keeps the map's
// steps of demo time).
#pragma once

#include "dev/ShaderWatcher.h"
#include "dev/sync/SyncLink.h"
#include "dev/TimelineFile.h"

#include <cstdint>
#include <memory>
#include <string>

class CommandLine;
class ResourceLoader;
class VKNDemosys;

class DevMode {
public:
    DevMode(VKNDemosys& demosys, const CommandLine& options);
    ~DevMode();

    // After a successful init: learns the files, applies the timeline text
    // and installs the hooks.
    void attach();
    // Removes the hooks before shutdown, and keeps the editor's unsaved keys
    // in a recovery file.
    void detach();

private:
    void onFrameStart();
    bool saveTimeline();
    bool saveEditorKeys(SyncLink::EditorSave& keys);
    void nameRecoveryFiles() const;
    void keepUnsavedKeys() const;
    std::string refusedNote() const;
    void onKey(int key);
    void seekTo(uint32_t timeMs);
    static void writePackingScript(const ResourceLoader& loader);
    void pollFiles(uint32_t now);
    void followSeeks();
    void updateCaption(uint32_t now);
    void showCaption() const;
    uint32_t endTime() const;

    VKNDemosys& demosys;
    int32_t beatRows;
    ShaderWatcher shaders;
    std::unique_ptr<TimelineFile> timeline;
    std::unique_ptr<SyncLink> sync;
    std::string syncHost;
    uint16_t syncPort;
    uint32_t seenSeeks = 0;
    uint32_t lastPoll = 0;
    uint32_t lastCaption = 0;
    uint32_t framesSinceCaption = 0;
    float fps = 0.0f;
    bool started = false;
};
