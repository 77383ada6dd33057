/*
 * Turns the argument vector into the public settings of CommandLine and a cleaned vector holding
 * the words that are not options. parse hands the words to a table built by optionTable, whose
 * actions store plain switches directly and pass values to the parse functions, which check a text
 * before accepting it. Rules that span several options wait until the whole line is read, in
 * checkRangeOptions, checkDevOptions and checkScriptName, because options may come in any order.
 * Those checks also switch on settings that a mode implies. Failures put their text into the
 * shared error member and return false.
 */
#include "CommandLine.h"

#include "EffectCatalogue.h"
#include "core/OptionTable.h"
#include "dev/DevKeys.h"
#include "time/DemoTime.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The length limit keeps the later atoi within int: callers allow at most 5 digits, so 99999 is
// the largest value. Signs, blanks and an empty text fail too.
bool isDigits(const std::string& text, size_t maxLength) {
    return !text.empty() && text.size() <= maxLength && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool CommandLine::parseSize(const std::string& text) {
    // "1280x720" splits at index 4 into "1280" and "720". Without an 'x' the height stays empty
    // and fails the digit test, and "1280x720x2" fails because the height becomes "720x2".
    const size_t cross = text.find('x');
    const std::string w = text.substr(0, cross);
    const std::string h = cross == std::string::npos ? "" : text.substr(cross + 1);
    // Zero is refused because a width of 0 means that no size was given, which checkRangeOptions
    // relies on.
    if (!isDigits(w, 5) || !isDigits(h, 5) || std::atoi(w.c_str()) == 0 || std::atoi(h.c_str()) == 0) {
        error = "Malformed size '" + text + "': expected WIDTHxHEIGHT, for example 1280x720";
        return false;
    }
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    return true;
}

// Above 1000 frames per second two frames would show the same millisecond.
bool CommandLine::parseFps(const std::string& text) {
    // A text that is not a number becomes 0, so the range test below rejects both kinds of bad
    // input with one message.
    const int value = isDigits(text, 4) ? std::atoi(text.c_str()) : 0;
    if (value < 1 || value > 1000) {
        error = "Malformed frame rate '" + text + "': expected a whole number from 1 to 1000";
        return false;
    }
    fps = static_cast<uint32_t>(value);
    // fps already starts at 60, so its value cannot show whether the option was used. With this
    // flag checkRangeOptions can refuse even "--fps 60" when nothing is rendered.
    fpsGiven = true;
    return true;
}

bool CommandLine::parseBeatRows(const std::string& text) {
    const int value = isDigits(text, 5) ? std::atoi(text.c_str()) : 0;
    // 0 must stay out: it stands for "not given" in checkDevOptions.
    if (value < 1 || value > 10000) {
        error = "Malformed beat '" + text + "' for --beat-rows: expected a whole number of rows from 1 to 10000";
        return false;
    }
    beatRows = value;
    return true;
}

// HOST, HOST:PORT, or [IPv6 address]:PORT.
bool CommandLine::parseSyncAddress(const std::string& text) {
    std::string host = text;
    std::string port = std::to_string(sync_protocol::defaultPort);
    size_t portStart = std::string::npos;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        // "[::1]:1338" has its bracket at index 4, so the host is the 3 characters "::1" and the
        // port starts after index 5. With no closing bracket the host is empty, which fails below.
        host = close == std::string::npos ? "" : text.substr(1, close - 1);
        if (close != std::string::npos && close + 1 < text.size()) {
            portStart = close + 1;
            // Something other than a port after the bracket, as in "[::1]x", empties the host so
            // that the common check reports it.
            if (text[portStart] != ':') host.clear();
        }
    } else {
        // The first colon ends the host, so an IPv6 address needs its brackets: "::1" gives an
        // empty host, and "fe80::1" gives the port ":1", which is not a number.
        portStart = text.find(':');
        host = text.substr(0, portStart);
    }
    // A colon with nothing after it leaves an empty port and is an error; the default port applies
    // when there is no colon part at all.
    if (portStart != std::string::npos) port = text.substr(portStart + 1);
    const int number = isDigits(port, 5) ? std::atoi(port.c_str()) : 0;
    if (host.empty() || host.size() > 253 || number < 1 || number > 65535) {
        error = "Malformed editor address '" + text + "' for --sync: expected HOST or HOST:PORT, for example 127.0.0.1:1338";
        return false;
    }
    syncHost = host;
    syncPort = static_cast<uint16_t>(number);
    return true;
}

// minutes:seconds:milliseconds, as the demoscript writes times (DemoTime).
bool CommandLine::parseTime(const std::string& option, const std::string& text, uint32_t& ms) {
    // "1:05:250" stands for 65250 ms.
    if (demo_time::readClockText(text, ms)) return true;
    error = "Malformed time '" + text + "' for " + option + ": expected minutes:seconds:milliseconds, for example 1:05:250";
    return false;
}

// The class to list: a registered one.
bool CommandLine::takeListedClass(const std::string& value) {
    listEffects = true;
    listedClass = value;
    if (EffectCatalogue::find(listedClass)) return true;
    error = EffectCatalogue::unknownClass(listedClass);
    return false;
}

bool CommandLine::parseChart(const std::string& value) {
    chartPath = value;
    // An empty path means no chart to the rest of the class, so accepting one would make the
    // option look as if it was never given.
    if (!chartPath.empty()) return true;
    error = "Option --chart needs a file name";
    return false;
}

bool CommandLine::parseCapture(const std::string& value) {
    if (value.empty()) {
        error = "Option --capture needs a file or directory name";
        return false;
    }
    // The target judges the name itself, and its own error text is passed on.
    if (captureTarget.assign(value)) return true;
    error = captureTarget.getError();
    return false;
}

// Rendering a range needs no launcher and a window of a known size; the range
// options mean nothing without it.
bool CommandLine::checkRangeOptions() {
    // This comes first because rendersRange is true for either mode; past this point at most one
    // of the two is on.
    if (!captureTarget.empty() && timedemo) {
        error = "Options --capture and --timedemo cannot be combined";
        return false;
    }
    if (overwrite && captureTarget.empty()) {
        error = "Option --overwrite needs --capture";
        return false;
    }
    if (!chartPath.empty() && !timedemo) {
        error = "Option --chart needs --timedemo";
        return false;
    }
    if (!rendersRange()) {
        // preRoll starts true, so false here means that --no-preroll was given.
        if (fpsGiven || hasFrom || hasTo || !preRoll) {
            error = "Options --fps, --from, --to and --no-preroll need --capture or --timedemo";
            return false;
        }
        return true;
    }
    // The ends are compared when both were given, since the script's own start and stop are not
    // known here. Equal times count as empty too.
    if (hasFrom && hasTo && from >= to) {
        error = "Empty range: --from must come before --to";
        return false;
    }
    noLauncher = true;
    windowed = true;
    // parseSize sets width and height together, so testing the width is enough to keep a given
    // size.
    if (width == 0) {
        width = 1280;
        height = 720;
    }
    return true;
}

// The development mode runs in a window from the working directory's files;
// it cannot be combined with rendering a range.
bool CommandLine::checkDevOptions() {
    if (!dev) {
        if (beatRows != 0) {
            error = "Option --beat-rows needs --dev";
            return false;
        }
        return true;
    }
    // --sync also switches dev on, hence its name in the message.
    if (rendersRange()) {
        error = "Options --dev and --sync cannot be combined with --capture or --timedemo";
        return false;
    }
    noLauncher = true;
    windowed = true;
    files = true;
    return true;
}

bool CommandLine::isScriptName(const std::string& name) {
    if (!name.empty() && name[0] == '/') return false;
    // Compares whole parts between slashes: "a/../b" yields "a" and then "..", which fails, while
    // a name such as "..a" passes. The last part ends at the name's size, which moves start past
    // it and ends the loop. An empty name is accepted.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The first argument left names the demoscript inside the scripts folder.
bool CommandLine::checkScriptName() {
    // Index 0 is the program's name. With no further word there is nothing to check.
    if (remaining.size() < 2 || isScriptName(remaining[1])) return true;
    error = "Demoscript '" + remaining[1] +
            "' is not a name inside resources/scripts/: name a file there, without '..' parts or a leading '/'";
    return false;
}

// The options in the order the usage text lists them. The parse functions
// write error, which is also where the table's own messages go.
OptionTable CommandLine::optionTable() {
    // The actions hold this and references to members, so the table must not outlive its
    // CommandLine.
    OptionTable table(
        {.otherWord =
             [this](const std::string& word, std::string& message) {
                 // Only the double dash marks an option; a word such as "-x" is kept like a file
                 // name.
                 if (word.rfind("--", 0) == 0) {
                     message = "Unknown option '" + word + "' (see --help)";
                     return false;
                 }
                 remaining.push_back(word);
                 return true;
             },
         .missingValue = [](const OptionTable::Option& option) { return "Option " + option.name + " needs a value"; }});
    // Capturing flag by reference binds to the member passed in, not to this lambda's parameter,
    // so the action stays valid after set returns.
    const auto set = [](bool& flag, bool value) {
        return [&flag, value](const std::string&, std::string&) {
            flag = value;
            return true;
        };
    };
    // Adapts a parse function to the table's action signature. The message parameter goes unused
    // because these functions write error themselves.
    const auto call = [this](bool (CommandLine::*parseValue)(const std::string&)) {
        return [this, parseValue](const std::string& value, std::string&) { return (this->*parseValue)(value); };
    };
    table.add("--files", "", "read resources from the working directory instead of resources.7z", set(files, true));
    table.add("--no-launcher", "", "skip the launcher dialog", set(noLauncher, true));
    table.add("--size", "WxH",
              "window or screen size without the launcher (default: the script's screen block;\n"
              "1280x720 with --capture and --timedemo)",
              call(&CommandLine::parseSize));
    table.add("--windowed", "",
              "open a window instead of a fullscreen mode (with --no-launcher; the launcher\n"
              "ignores it, its own Fullscreen choice decides)",
              set(windowed, true));
    table.add("--capture", "PATH",
              "render the demo frame by frame to a video (PATH ending .mp4, .mkv or .webm,\n"
              "or .nut for lossless, with the music; needs ffmpeg) or else to a directory of\n"
              "numbered PNG frames (one that holds no frames yet)",
              call(&CommandLine::parseCapture));
    table.add("--overwrite", "",
              "with --capture: replace a video file already at PATH (without it, an existing\n"
              "file is refused; a link there is replaced, never written through)",
              set(overwrite, true));
    table.add("--timedemo", "", "render the demo as fast as possible and print frame time statistics",
              set(timedemo, true));
    table.add("--chart", "FILE", "with --timedemo: also draw the frame times as a chart (SVG) into FILE",
              call(&CommandLine::parseChart));
    table.add("--fps", "N", "frames per second of --capture and --timedemo (default 60)", call(&CommandLine::parseFps));
    table.add("--from", "M:S:MS",
              "demo time of the first frame (default: the script's start); frames show the\n"
              "script's start + k x 1000 / fps ms, so a time between two moves to the next",
              [this](const std::string& value, std::string&) {
                  hasFrom = true;
                  return parseTime("--from", value, from);
              });
    table.add("--to", "M:S:MS", "demo time where rendering ends (default: the script's stop)",
              [this](const std::string& value, std::string&) {
                  hasTo = true;
                  return parseTime("--to", value, to);
              });
    table.add("--no-preroll", "",
              "start drawing at --from: quicker, but the effects start afresh there, so frames\n"
              "can differ from a run from the start (by default the frames before --from are\n"
              "drawn first, unwritten)",
              set(preRoll, false));
    table.add("--dev", "",
              "development mode: a window, resources from the working directory (as --files),\n"
              "shaders and the timeline text (timeline.txt in the script's tracks directory)\n"
              "reloaded when they change; keys:\n" +
                  dev_keys::usageList() +
                  "the window caption shows the time, the row and the frames per second; the\n"
                  "demo holds at its end (the stop or the song's end) instead of ending",
              set(dev, true));
    table.add("--beat-rows", "N",
              "rows of one beat for the seek keys (default: half a second of rows, 10 at rowrate 20)",
              call(&CommandLine::parseBeatRows));
    // Setting dev here gives --sync the window and working directory files through
    // checkDevOptions, and allows --beat-rows without --dev.
    table.add("--sync", "HOST[:PORT]", "development mode following a sync-tracker editor (default port 1338)",
              [this](const std::string& value, std::string&) {
                  dev = true;
                  return parseSyncAddress(value);
              });
    table.add("--verbose", "", "extra log lines while loading, the resource report at shutdown", set(verbose, true));
    // The value is optional: without one listedClass stays empty, which stands for all classes.
    table.add({.name = "--list-effects",
               .placeholder = "[CLASS]",
               .help = "print what each effect class (or CLASS) takes: its parameters, tracks and\n"
                       "the resources it looks up by fixed name, in Markdown (docs/effects.md); with --files\n"
                       "the definition files come from the working directory",
               .action = call(&CommandLine::takeListedClass),
               .withoutValue = [this] { listEffects = true; }});
    table.add("--help", "", "show this text", set(help, true));
    return table;
}

// Clears the leftover words but not the option fields, so each command line needs a fresh object.
bool CommandLine::parse(int argc, char** argv) {
    remaining.clear();
    if (argc > 0) remaining.push_back(argv[0]);
    // With an argc of 0 the minimum keeps the start from passing the end, giving an empty list.
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (!optionTable().parse(words, error)) return false;
    // The first failing check stops the rest, so error describes one problem. The pointers below
    // are built only when all pass.
    if (!checkRangeOptions() || !checkDevOptions() || !checkScriptName()) return false;
    remainingPointers.clear();
    // The pointers lead into the strings of remaining, so that vector must not change from here
    // on.
    for (std::string& argument : remaining) remainingPointers.push_back(argument.data());
    // The closing null is not part of remainingCount, matching the convention of argc and argv.
    remainingPointers.push_back(nullptr);
    return true;
}

// Builds the option list from the same table that parse uses, so help and accepted options cannot
// drift apart. The temporary CommandLine lives until the whole expression is done, which keeps the
// table's references valid.
std::string CommandLine::usage() {
    return "Usage: halvane [options] [demoscript]\n"
           "Plays the demo. The demoscript is read from resources/scripts/ (default demoscript.txt).\n"
           "\n"
           "Options:\n" +
           CommandLine().optionTable().usage(helpColumn) +
           "\n"
           "Exit status: 0 when the demo reached its end, Escape or \"Halt!\"; 1 when the start-up failed or a\n"
           "capture could not be written; 2 for a bad command line; 128 + N when signal N ended the run\n"
           "(Ctrl-C and SIGTERM quit as Escape does; a second one stops a capture's ffmpeg).\n";
}
