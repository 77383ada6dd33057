// ViewerOptions: the object viewer's command line.
#pragma once

#include <string>
#include <vector>

struct ViewerOptions {
    std::string objectPath;
    std::string graphicsDir = "resources/graphics/";
    std::string shaderDir = "resources/shaders/";
    std::string droidsPath;   // a droid object to clone onto a parade grid
    int droidCount = 224;
    std::string camera;       // look through this camera of the object instead of turning round it
    std::string node;         // turn round this node instead of the whole object
    float distance = 0;       // of the turning view; 0 fits the object or node
    float time = 0;           // animation time of the nodes and of the camera
    float turn = 30;          // degrees round the object (turning view)
    float elevation = 25;     // degrees above the horizon (turning view)
    float spin = 20;          // degrees per second the turning view moves on
    int width = 1280;
    int height = 720;
    std::string shotPath;     // save the first frame as a PNG and quit
    int frames = 0;           // draw this many frames, print the frame time and quit
    bool help = false;        // print the usage and quit

    // False with a message when the command line is wrong. --help or -h
    // anywhere sets help and needs nothing else.
    static bool parse(const std::vector<std::string>& args, ViewerOptions& options, std::string& message);
    static std::string usage();
};
