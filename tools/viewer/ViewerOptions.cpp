#include "ViewerOptions.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool number(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool count(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 100000) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool size(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width >= 16 && height >= 16 && width <= 8192 &&
           height <= 8192;
}

}  // namespace

const char* ViewerOptions::usage() {
    return "usage: halvane-viewer OBJECT [options]\n"
           "  --help             show this text\n"
           "  --graphics DIR     pictures the materials name (default resources/graphics/)\n"
           "  --shaders DIR      the viewer's program viewer_lit (default resources/shaders/)\n"
           "  --camera NAME      look through the object's camera NAME\n"
           "  --node NAME        turn round the node NAME (at its animated place)\n"
           "  --distance D       distance of the turning view (default: fit the object or node)\n"
           "  --time T           animation time of the nodes and the camera (default 0)\n"
           "  --turn DEG         start angle round the object (default 30)\n"
           "  --elevation DEG    height of the turning view in degrees (default 25)\n"
           "  --spin DEG         degrees per second the view turns (default 20, 0 stands still)\n"
           "  --droids FILE      clone the droid object's \"Droid\" onto a parade grid\n"
           "  --droid-count N    how many clones (default 224)\n"
           "  --size WxH         window size (default 1280x720)\n"
           "  --shot FILE.png    save the first frame and quit\n"
           "  --frames N         draw N frames, print the mean frame time and quit\n";
}

bool ViewerOptions::parse(const std::vector<std::string>& args, ViewerOptions& options, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg.rfind("--", 0) != 0) {
            if (!options.objectPath.empty()) {
                message = "more than one object file: '" + arg + "'";
                return false;
            }
            options.objectPath = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            message = "option " + arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (value.empty()) {
            message = "option " + arg + " needs a value";
            return false;
        }
        bool good = true;
        if (arg == "--graphics") {
            options.graphicsDir = value.back() == '/' ? value : value + "/";
        } else if (arg == "--shaders") {
            options.shaderDir = value.back() == '/' ? value : value + "/";
        } else if (arg == "--camera") {
            options.camera = value;
        } else if (arg == "--node") {
            options.node = value;
        } else if (arg == "--distance") {
            good = number(value, options.distance) && options.distance > 0;
        } else if (arg == "--time") {
            good = number(value, options.time);
        } else if (arg == "--turn") {
            good = number(value, options.turn);
        } else if (arg == "--elevation") {
            good = number(value, options.elevation);
        } else if (arg == "--spin") {
            good = number(value, options.spin);
        } else if (arg == "--droids") {
            options.droidsPath = value;
        } else if (arg == "--droid-count") {
            good = count(value, options.droidCount);
        } else if (arg == "--size") {
            good = size(value, options.width, options.height);
        } else if (arg == "--shot") {
            options.shotPath = value;
        } else if (arg == "--frames") {
            good = count(value, options.frames);
        } else {
            message = "unknown option " + arg;
            return false;
        }
        if (!good) {
            message = "bad value '" + value + "' for " + arg;
            return false;
        }
    }
    if (options.objectPath.empty()) message = "no object file given";
    return !options.objectPath.empty();
}
