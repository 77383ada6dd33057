// CommandLine: the development options. Every argument that begins with "--"
// is taken out (with its value) before the argument vector reaches the demo
// system, so the first remaining argument still names the demoscript.
#pragma once

#include <string>
#include <vector>

class CommandLine {
public:
    // False with an error text when an option is unknown or malformed.
    bool parse(int argc, char** argv);

    const std::string& getError() const { return error; }
    static std::string usage();

    // The argument vector without the options (argv[0] first, null-terminated).
    int remainingCount() const { return static_cast<int>(remaining.size()); }
    char** remainingArguments() { return remainingPointers.data(); }

    bool help = false;
    bool files = false;
    bool noLauncher = false;
    bool windowed = false;
    int width = 0;
    int height = 0;

private:
    bool parseSize(const std::string& text);
    bool takeValue(int argc, char** argv, int& i, const std::string& option, std::string& value);

    std::vector<std::string> remaining;
    std::vector<char*> remainingPointers;
    std::string error;
};
