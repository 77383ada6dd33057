/*
 * Turns the command line into a ViewerOptions through one table, which serves both parsing and the
 * usage text. The table's actions write straight into the options object they hold by reference,
 * so that object must outlive the table. The small parsers at the top decide which values are
 * accepted; an action returning false refuses the value.
 */
#include "ViewerOptions.h"

#include "core/OptionTable.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The whole text has to be a number: "1.5x" stops at the x and is refused. Empty text needs its
// own test, since its end is already the terminator. The value is overwritten even when the text
// is refused.
bool number(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// Accepts 0 to 100000 and leaves value alone otherwise. An overflowing number is clamped by strtol
// to the limits of long, so the range test refuses it too.
bool count(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 100000) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Both sides must lie in 16 to 8192, so "8x600" is refused. The lower limit also keeps the
// viewer's aspect division away from a zero height.
bool size(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width >= 16 && height >= 16 && width <= 8192 &&
           height <= 8192;
}

// The column the usage text's option help starts at.
constexpr size_t helpColumn = 21;

// The options in the order the usage text lists them. An action that refuses
// its value leaves the message to the table: "bad value ..." for every option.
OptionTable optionTable(ViewerOptions& options) {
    OptionTable table(
        {.otherWord =
             [&options](const std::string& word, std::string& message) {
                 // Searching backwards from position 0 can match only at the start, so this tests
                 // for the prefix. Other words count as the object file, of which one is allowed.
                 if (word.rfind("--", 0) == 0) {
                     message = "unknown option " + word;
                     return false;
                 }
                 if (!options.objectPath.empty()) {
                     message = "more than one object file: '" + word + "'";
                     return false;
                 }
                 options.objectPath = word;
                 return true;
             },
         .missingValue = [](const OptionTable::Option& option) { return "option " + option.name + " needs a value"; },
         .refusedValue = [](const OptionTable::Option& option,
                            const std::string& value) { return "bad value '" + value + "' for " + option.name; },
         .emptyIsMissing = true});
    // These helpers build an action for one field. The inner capture refers to the options field
    // itself, so it stays valid after the helper returns.
    const auto text = [](std::string& field) {
        return [&field](const std::string& value, std::string&) {
            field = value;
            return true;
        };
    };
    const auto directory = [](std::string& field) {
        return [&field](const std::string& value, std::string&) {
            // ObjectViewer joins directory and file name without a separator, so "pics" becomes
            // "pics/". back() needs a non-empty value; this relies on emptyIsMissing above.
            field = value.back() == '/' ? value : value + "/";
            return true;
        };
    };
    const auto real = [](float& field) {
        return [&field](const std::string& value, std::string&) { return number(value, field); };
    };
    const auto whole = [](int& field) {
        return [&field](const std::string& value, std::string&) { return count(value, field); };
    };
    table.add({.name = "--help",
               .help = "show this text",
               .action =
                   [&options](const std::string&, std::string&) {
                       options.help = true;
                       return true;
                   },
               .alias = "-h",
               .endsParse = true});
    table.add("--graphics", "DIR", "pictures the materials name (default resources/graphics/)",
              directory(options.graphicsDir));
    table.add("--shaders", "DIR", "the viewer's program viewer_lit (default resources/shaders/)",
              directory(options.shaderDir));
    table.add("--camera", "NAME", "look through the object's camera NAME", text(options.camera));
    table.add("--node", "NAME", "turn round the node NAME (at its animated place)", text(options.node));
    table.add("--distance", "D", "distance of the turning view (default: fit the object or node)",
              [&options](const std::string& value, std::string&) {
                  // number() stores the value first, so the second test sees the new one. Zero is
                  // refused here, although as the default it means fitting the view.
                  return number(value, options.distance) && options.distance > 0;
              });
    table.add("--time", "T", "animation time of the nodes and the camera (default 0)", real(options.time));
    table.add("--turn", "DEG", "start angle round the object (default 30)", real(options.turn));
    table.add("--elevation", "DEG", "height of the turning view in degrees (default 25)", real(options.elevation));
    table.add("--spin", "DEG", "degrees per second the view turns (default 20, 0 stands still)", real(options.spin));
    table.add("--droids", "FILE", "clone the droid object's \"Droid\" onto a parade grid", text(options.droidsPath));
    table.add("--droid-count", "N", "how many clones (default 224)", whole(options.droidCount));
    table.add("--size", "WxH", "window size (default 1280x720)", [&options](const std::string& value, std::string&) {
        return size(value, options.width, options.height);
    });
    table.add("--shot", "FILE.png", "save the first frame and quit", text(options.shotPath));
    table.add("--frames", "N", "draw N frames, print the mean frame time and quit", whole(options.frames));
    return table;
}

}  // namespace

// The table needs an options object to refer to, so a throwaway one stands in. The defaults in the
// help texts are written by hand: change them together with the header's.
std::string ViewerOptions::usage() {
    ViewerOptions unused;
    return "usage: halvane-viewer OBJECT [options]\n" + optionTable(unused).usage(helpColumn);
}

// Expects the arguments without the program's name. On failure, options may already hold the
// values read before the wrong one.
bool ViewerOptions::parse(const std::vector<std::string>& args, ViewerOptions& options, std::string& message) {
    if (!optionTable(options).parse(args, message)) return false;
    // Help returns before the object file is asked for, so --help on its own succeeds.
    if (options.help) return true;
    if (options.objectPath.empty()) message = "no object file given";
    return !options.objectPath.empty();
}
