// CommandLine: the development options. Every argument that begins with "--"
// is taken out (with its value) before the argument vector reaches the demo
// system, so the first remaining argument still names the demoscript.
#pragma once

#include "capture/CaptureTarget.h"
#include "core/OptionTable.h"
#include "dev/sync/SyncProtocol.h"

#include <cstdint>
#include <string>
#include <vector>

class CommandLine {
public:
    // False with an error text when an option is unknown or malformed, or
    // when options contradict each other.
    bool parse(int argc, char** argv);

    const std::string& getError() const { return error; }
    static std::string usage();
    // A demoscript is named by its path inside resources/scripts/: not
    // absolute, and no part of it is "..".
    static bool isScriptName(const std::string& name);

    // The argument vector without the options (argv[0] first, null-terminated).
    int remainingCount() const { return static_cast<int>(remaining.size()); }
    char** remainingArguments() { return remainingPointers.data(); }

    // Rendering a range frame by frame: a capture or the timedemo.
    bool rendersRange() const { return !captureTarget.empty() || timedemo; }

    bool help = false;
    // Print what the effect classes take (all of them, or listedClass) and quit.
    bool listEffects = false;
    std::string listedClass;
    bool files = false;
    bool noLauncher = false;
    bool windowed = false;
    int width = 0;
    int height = 0;
    // A video or a directory of frames; empty without --capture.
    CaptureTarget captureTarget;
    // A video capture replaces a file already at its path.
    bool overwrite = false;
    bool timedemo = false;
    // Where the timedemo writes its frame-time chart (SVG); empty for none.
    std::string chartPath;
    // The engine's extra log lines and the resource report at shutdown.
    bool verbose = false;
    uint32_t fps = 60;
    // The range in demo milliseconds; unset ends default to the script's
    // start and stop.
    bool hasFrom = false;
    bool hasTo = false;
    uint32_t from = 0;
    uint32_t to = 0;
    // A range after the script's start first draws the frames before it
    // (see RenderRange); off for quick previews.
    bool preRoll = true;
    // The development mode: a window, resources from the working directory,
    // keys to move in time and reload (see DevKeys).
    bool dev = false;
    // Rows of one seek step; 0 means half a second of rows (the production's
    // beat: 10 rows at 20 rows per second).
    int32_t beatRows = 0;
    // The sync-tracker editor to follow (implies the development mode).
    std::string syncHost;
    uint16_t syncPort = sync_protocol::defaultPort;

private:
    // The column the usage text's option help starts at.
    static constexpr size_t helpColumn = 18;

    OptionTable optionTable();
    bool parseSize(const std::string& text);
    bool parseFps(const std::string& text);
    bool parseTime(const std::string& option, const std::string& text, uint32_t& ms);
    bool parseBeatRows(const std::string& text);
    bool parseSyncAddress(const std::string& text);
    // The capture's file or directory: a name, and not one of a video
    // container the capture does not write.
    bool parseCapture(const std::string& value);
    bool parseChart(const std::string& value);
    bool takeListedClass(const std::string& value);
    bool checkRangeOptions();
    bool checkDevOptions();
    bool checkScriptName();

    std::vector<std::string> remaining;
    std::vector<char*> remainingPointers;
    std::string error;
    bool fpsGiven = false;
};
