#include "dev/DevMode.h"

#include "CommandLine.h"
#include "crowd/CrowdVUEffect.h"
#include "dev/DevKeys.h"
#include "dev/FileStamp.h"
#include "dev/RecoveryFile.h"

#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "core/ResourceLoader.h"
#include "core/VKNDemosys.h"
#include "resources/DataFBOPool.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"
#include "script/TimePosition.h"
#include "time/DemoTime.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t pollIntervalMs = 250;
constexpr uint32_t captionIntervalMs = 500;

FrameBufferObject* findTarget(const std::string& name) {
    return VKNDemosys::fboPool->hasFBO(name) ? VKNDemosys::fboPool->getFBO(name) : nullptr;
}

}  // namespace

DevMode::DevMode(VKNDemosys& demosys, const CommandLine& options)
    : demosys(demosys), beatRows(options.beatRows), syncHost(options.syncHost), syncPort(options.syncPort) {}

DevMode::~DevMode() = default;

void DevMode::attach() {
    // Half a second of rows unless told: the production's beat at 120 BPM.
    if (beatRows == 0) beatRows = std::max(VKNDemosys::tracks->getRowRate() / 2, 1);
    const ParameterGroup& paths = VKNDemosys::systemBlock("paths");
    shaders.start(VKNDemosys::parameters->get("shaders"), paths.get("shaders"));
    if (paths.has("tracks")) {
        timeline = std::make_unique<TimelineFile>(paths.get("tracks") + "timeline.txt");
        timeline->start(*VKNDemosys::tracks, findTarget);
        nameRecoveryFiles();
    }
    if (!syncHost.empty()) {
        sync = std::make_unique<SyncLink>(*VKNDemosys::tracks, *VKNDemosys::timer,
                                          [this](SyncLink::EditorSave& keys) { return saveEditorKeys(keys); });
        sync->setRange(VKNDemosys::scriptStart().getTotal(), endTime());
        sync->connect(syncHost, syncPort);
    }
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    demosys.setFrameStartHook([this] { onFrameStart(); });
    demosys.setKeyHook([this](int key) { onKey(key); });
    demosys.setHoldAt(endTime());
    std::string keyNames;
    for (const std::string& line : dev_keys::lineNames("/")) keyNames += (keyNames.empty() ? "" : ", ") + line;
    Log() << "[Development mode] one beat = " << beatRows << " rows; keys: " << keyNames;
    // The start-up runs the clock only for a script that plays music.
    if (VKNDemosys::systemBlock("sound").get("play") != "1")
        Log() << "The script plays no music, so the demo starts paused: Space runs the clock";
}

// The S key: the editor's keys, merged as its own save request merges them.
// Without an editor the timeline text already holds every key the demo plays.
bool DevMode::saveTimeline() {
    if (!timeline) {
        Log() << "The script's paths name no tracks directory: no timeline to save";
        return false;
    }
    if (sync) return sync->saveNow();
    Log() << "Timeline '" << timeline->getPath() << "' holds every key the demo plays: nothing to save";
    return true;
}

bool DevMode::saveEditorKeys(SyncLink::EditorSave& keys) {
    if (!timeline) {
        Log() << "The script's paths name no tracks directory: no timeline to save";
        return false;
    }
    return timeline->save(*VKNDemosys::tracks, keys.base, keys.theirs, keys.refused);
}

void DevMode::detach() {
    demosys.setFrameStartHook(nullptr);
    demosys.setKeyHook(nullptr);
    if (sync && timeline) keepUnsavedKeys();
}

// An earlier run's keys wait in a recovery file until they are taken back.
void DevMode::nameRecoveryFiles() const {
    const RecoveryFile recovery(timeline->getPath());
    for (const std::string& file : recovery.existing()) {
        Log() << "Keys the editor left unsaved in an earlier run are in '" << file
              << "': take them into the timeline with 'trackc editor-import " << file << " "
              << recovery.getTimeline() << "', then delete that file";
    }
}

// Keys the editor changed that no save wrote go into a recovery file, beside
// what it started from, so that taking them back merges them as a save would
// have. Without a timeline text there is nothing they could be saved into
// (the start-up said so).
void DevMode::keepUnsavedKeys() const {
    if (!FileStamp::of(timeline->getPath()).exists) return;
    const std::vector<std::string> unsaved = sync->unsavedTracks();
    if (unsaved.empty()) return;
    const std::string tracks = std::to_string(unsaved.size()) + (unsaved.size() == 1 ? " track" : " tracks");
    // The editor shows rows 0 to the script's stop, as in the exported document.
    const uint64_t stopRow = demo_time::rowAt(VKNDemosys::scriptStop().getTotal(), VKNDemosys::tracks->getRowRate());
    const auto rows = static_cast<uint32_t>(std::min<uint64_t>(stopRow + 1, UINT32_MAX));
    const SyncLink::EditorSave keys = sync->heldKeys();
    RecoveryFile recovery(timeline->getPath());
    if (!recovery.write(keys.theirs, unsaved, rows, keys.base)) {
        Log() << "The editor's keys in " << tracks << " were not saved, and cannot be kept: " << recovery.getError();
        return;
    }
    Log() << "The editor's keys in " << tracks << " were not saved" << refusedNote() << ": they are kept in '"
          << recovery.getPath() << "'; take them into the timeline with 'trackc editor-import " << recovery.getPath()
          << " " << recovery.getTimeline() << "'";
}

// The tracks a save refused, changed in the timeline too: the import refuses
// them again until one side gives way.
std::string DevMode::refusedNote() const {
    const std::vector<std::string> refused = sync->refusedTracks();
    if (refused.empty()) return "";
    return " (a save refused " + SyncLink::firstNames(refused) + ": " + (refused.size() == 1 ? "it was" : "they were") +
           " changed in the timeline too, so the import refuses " + (refused.size() == 1 ? "it" : "them") +
           " as well until the timeline's or the editor's keys there are changed back)";
}

void DevMode::onFrameStart() {
    const uint32_t now = SDL_GetTicks();
    if (!started) {
        // The start-up hides the pointer, which a window being worked in needs.
        SDL_ShowCursor(SDL_ENABLE);
        lastCaption = lastPoll = now;
        started = true;
    }
    pollFiles(now);
    if (sync) {
        sync->relink(now);
        sync->update();
    }
    followSeeks();
    updateCaption(now);
}

// Whoever seeked (a key, Home, the editor), the crowd's map changes at once in
// this frame, which is the first drawn at the new time.
void DevMode::followSeeks() {
    const uint32_t seeks = VKNDemosys::timer->getSeekCount();
    if (seeks == seenSeeks) return;
    seenSeeks = seeks;
    for (const auto& [name, effect] : VKNDemosys::effectPool->entries())
        if (auto* crowd = dynamic_cast<CrowdVUEffect*>(effect.get())) crowd->followSeek();
}

void DevMode::pollFiles(uint32_t now) {
    if (now - lastPoll < pollIntervalMs) return;
    lastPoll = now;
    shaders.poll(*VKNDemosys::shaderPool);
    if (timeline) timeline->poll(*VKNDemosys::tracks, findTarget);
}

void DevMode::updateCaption(uint32_t now) {
    ++framesSinceCaption;
    if (now - lastCaption < captionIntervalMs) return;
    fps = static_cast<float>(framesSinceCaption) * 1000.0f / static_cast<float>(now - lastCaption);
    framesSinceCaption = 0;
    lastCaption = now;
    showCaption();
}

void DevMode::showCaption() const {
    const Timer& clock = *VKNDemosys::timer;
    TimePosition time;
    time.fromMilliseconds(clock.getTime());
    char caption[160];
    std::snprintf(caption, sizeof caption, "Halvane [dev]  %d:%02d:%03d  row %u  %.1f fps%s%s", time.getMinutes(),
                  time.getSeconds(), time.getMilliseconds(), clock.getRow(), fps, clock.isPaused() ? "  paused" : "",
                  sync && sync->isConnected() ? "  sync" : "");
    SDL_WM_SetCaption(caption, nullptr);
}

// The script's stop, or the music's end when that comes first.
uint32_t DevMode::endTime() const {
    const uint32_t stop = VKNDemosys::scriptStop().getTotal();
    const uint32_t length = VKNDemosys::timer->getLength();
    return length > 0 ? std::min(stop, length) : stop;
}

void DevMode::seekTo(uint32_t timeMs) {
    VKNDemosys::timer->setTime(timeMs);
    showCaption();
}

// The script the 7-Zip command line runs to pack what the script uses.
void DevMode::writePackingScript(const ResourceLoader& loader) {
    const char* file = "pack.sh";
    if (loader.writePackingScript("7zz", file)) {
        Log() << "Wrote " << file << ": sh " << file << " packs the script's resources into resources.7z";
    } else {
        Log() << "Cannot write " << file;
    }
}

void DevMode::onKey(int key) {
    Timer& clock = *VKNDemosys::timer;
    ResourceLoader& loader = demosys.getResourceLoader();
    const DevCommand command = dev_keys::command(key, beatRows);
    switch (command.action) {
    case DevAction::TogglePause:
        if (clock.isPaused()) {
            clock.play();
        } else {
            clock.pause();
        }
        showCaption();
        break;
    case DevAction::Seek:
        seekTo(dev_keys::seekTarget(clock.getTime(), command.rows, clock.getRowRate(), endTime()));
        break;
    case DevAction::Restart: seekTo(VKNDemosys::scriptStart().getTotal()); break;
    case DevAction::ReloadShaders: loader.reloadShaders(); break;
    case DevAction::ResetEffects: loader.resetEffects(); break;
    case DevAction::Report: loader.printResourceReport(); break;
    case DevAction::WritePackingScript: writePackingScript(loader); break;
    case DevAction::SaveTimeline: saveTimeline(); break;
    case DevAction::None: break;
    }
}
