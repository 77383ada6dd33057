/*
 * Turns the argument list into ImportOptions in one pass. Arguments that start with two dashes go
 * to option(), which also consumes their values; the others are collected as files, so files and
 * options may be mixed. Rules that concern several arguments together, such as the number of
 * files, are checked after the pass, when everything has been seen.
 */
#include "ImportOptions.h"

#include <cmath>
#include <cstdlib>

namespace {

// The whole text must be a number: "2.5" passes, while "2x" stops at the x and fails. Infinity,
// NaN, zero and negative numbers fail too. The value is overwritten even on failure.
bool positiveNumber(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value) && value > 0;
}

// Moves i to the last value it uses, so that the loop in parse() steps on to the next argument.
// The reference arg stays on the option's name while i moves.
bool option(const std::vector<std::string>& args, size_t& i, ImportOptions& options, std::string& message) {
    const std::string& arg = args[i];
    if (arg == "--list") {
        options.list = true;
        return true;
    }
    const size_t values = arg == "--camera" ? 2 : 1;
    if (arg != "--scale" && arg != "--up" && arg != "--camera") {
        message = "unknown option " + arg;
        return false;
    }
    // With --camera at index 3 the values are at 4 and 5, so at least 6 arguments are needed. The
    // size test must come first, as it guards the element reads after it.
    if (i + values >= args.size() || args[i + 1].empty() || args[i + values].empty()) {
        message = "option " + arg + (values == 2 ? " needs a camera name and a file" : " needs a value");
        return false;
    }
    const std::string& value = args[++i];
    if (arg == "--camera") {
        options.camera = value;
        options.cameraPath = args[++i];
        return true;
    }
    if (arg == "--up" && (value == "y" || value == "z")) {
        options.zUp = value == "z";
        return true;
    }
    if (arg == "--scale" && positiveNumber(value, options.scale)) return true;
    message = "bad value '" + value + "' for " + arg;
    return false;
}

}  // namespace

const char* ImportOptions::usage() {
    return "usage: halvane-import MODEL OUT.obj [--list] [--scale S] [--up y|z] [--camera NAME OUT.ani]\n"
           "  MODEL              any model assimp reads: glTF 2.0 (.gltf, .glb), Collada, FBX, 3DS, OBJ, PLY, STL ...\n"
           "  OUT.obj            the object file; OUT.obj.kf gets the animation, embedded pictures\n"
           "                     go beside it as PNG\n"
           "  --list             print the model's nodes, meshes, materials, cameras, lights and\n"
           "                     animations (without OUT.obj nothing is written)\n"
           "  --scale S          scale the whole model by S (default 1)\n"
           "  --up y|z           the model's up axis (default y; z turns a z-up model upright)\n"
           "  --camera NAME OUT.ani  write the model's camera NAME as a camera path (\"VKNANI1\")\n";
}

bool ImportOptions::parse(const std::vector<std::string>& args, ImportOptions& options, std::string& message) {
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            // Returning here skips the file checks below, so help works without a model.
            options.help = true;
            return true;
        }
        if (args[i].rfind("--", 0) != 0) {
            files.push_back(args[i]);
        } else if (!option(args, i, options, message)) {
            return false;
        }
    }
    if (files.size() > 2) {
        message = "more than a model and an object file: '" + files[2] + "'";
        return false;
    }
    // A single file is enough only for listing; a conversion needs both.
    if (files.empty() || (files.size() == 1 && !options.list)) {
        message = files.empty() ? "no model given" : "no object file given";
        return false;
    }
    options.modelPath = files[0];
    if (files.size() == 2) options.objectPath = files[1];
    if (!options.cameraPath.empty() && options.objectPath.empty()) {
        message = "--camera needs the object file too";
        return false;
    }
    return true;
}
