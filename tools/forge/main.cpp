// halvane-forge: writes the production's generated content (the song) into
// the build tree. Every failure names the file it concerns and ends the run
// with a non-zero status.
#include "forge/MusicWriter.h"
#include "forge/ScoreParser.h"
#include "forge/Synthesizer.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char* usage = "usage: halvane-forge music SCORE.txt OUT.ogg   the song\n";

int failWith(const std::string& message) {
    std::cerr << "halvane-forge: " << message << "\n";
    return 1;
}

int forgeMusic(const std::string& scorePath, const std::string& outPath) {
    ScoreParser parser(scorePath);
    if (!parser.parseFile(scorePath)) return failWith(parser.message());
    Synthesizer synthesizer(parser.score());
    MusicWriter writer;
    if (!writer.write(synthesizer, outPath)) return failWith(writer.message());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "music") return forgeMusic(args[1], args[2]);
    std::cerr << usage;
    return 2;
}
