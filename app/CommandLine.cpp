#include "CommandLine.h"

#include <cstdlib>

bool CommandLine::takeValue(int argc, char** argv, int& i, const std::string& option, std::string& value) {
    if (i + 1 >= argc) {
        error = "Option " + option + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

bool CommandLine::parseSize(const std::string& text) {
    const size_t cross = text.find('x');
    const std::string w = text.substr(0, cross);
    const std::string h = cross == std::string::npos ? "" : text.substr(cross + 1);
    const auto isNumber = [](const std::string& s) {
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!isNumber(w) || !isNumber(h) || std::atoi(w.c_str()) == 0 || std::atoi(h.c_str()) == 0) {
        error = "Malformed size '" + text + "': expected WIDTHxHEIGHT, for example 1280x720";
        return false;
    }
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    return true;
}

bool CommandLine::parse(int argc, char** argv) {
    remaining.clear();
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i == 0 || argument.rfind("--", 0) != 0) {
            remaining.push_back(argument);
            continue;
        }
        std::string value;
        if (argument == "--help") {
            help = true;
        } else if (argument == "--files") {
            files = true;
        } else if (argument == "--no-launcher") {
            noLauncher = true;
        } else if (argument == "--windowed") {
            windowed = true;
        } else if (argument == "--size") {
            if (!takeValue(argc, argv, i, argument, value) || !parseSize(value)) return false;
        } else {
            error = "Unknown option '" + argument + "' (see --help)";
            return false;
        }
    }
    remainingPointers.clear();
    for (std::string& argument : remaining) remainingPointers.push_back(argument.data());
    remainingPointers.push_back(nullptr);
    return true;
}

std::string CommandLine::usage() {
    return "Usage: halvane [options] [demoscript]\n"
           "Plays the demo. The demoscript is read from resources/scripts/ (default demoscript.txt).\n"
           "\n"
           "Options:\n"
           "  --files         read resources from the working directory instead of resources.7z\n"
           "  --no-launcher   skip the launcher dialog\n"
           "  --size WxH      window or screen size without the launcher (default: the script's screen block)\n"
           "  --windowed      open a window instead of a fullscreen mode (with --no-launcher)\n"
           "  --help          show this text\n";
}
