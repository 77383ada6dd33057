// ImportOptions: halvane-import's command line:
//   halvane-import MODEL OUT.obj [--list] [--scale S] [--up y|z] [--camera NAME OUT.ani]
// With --list and no OUT.obj the model is only listed.
#pragma once

#include <string>
#include <vector>

struct ImportOptions {
    std::string modelPath;
    std::string objectPath;
    bool list = false;
    float scale = 1;
    bool zUp = false;
    std::string camera;    // with cameraPath: write this camera as a camera path
    std::string cameraPath;
    bool help = false;

    // False with a message when the command line is wrong. --help or -h
    // anywhere sets help and needs nothing else.
    static bool parse(const std::vector<std::string>& args, ImportOptions& options, std::string& message);
    static const char* usage();
};
