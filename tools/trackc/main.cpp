// trackc: compiles a production's timeline text into the packed track files
// ("index.list", "track.data") the demo reads, and dumps them back to text.
//
//   trackc compile <timeline> <track directory>
//   trackc dump <track directory> [<timeline>]
//   trackc chart <timeline> <demoscript> <chart.svg> [--bpm N] [--music FILE]
#include "ChartCommand.h"
#include "PackedTrackReader.h"
#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TrackContainer.h"
#include "time/TrackStorage.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* usage =
    "usage: trackc compile <timeline> <track directory>\n"
    "       trackc dump <track directory> [<timeline>]\n"
    "       trackc chart <timeline> <demoscript> <chart.svg> [--bpm N] [--music FILE]\n";

int failure(const std::string& message) {
    std::cerr << "trackc: " << message << std::endl;
    return 1;
}

int compile(const std::string& timelinePath, const std::string& directory) {
    std::ifstream in(timelinePath, std::ios::binary);
    if (!in) return failure("cannot read '" + timelinePath + "'");
    std::ostringstream text;
    text << in.rdbuf();
    TrackContainer container;
    TimelineParser parser;
    if (!parser.parse(text.str(), container)) return failure(timelinePath + ": " + parser.getError());
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    TrackStorage storage(directory);
    if (!storage.writeIndex(container)) return failure(storage.getError());
    return 0;
}

int dump(const std::string& directory, const std::string& timelinePath) {
    TrackContainer container;
    PackedTrackReader reader;
    // The storage logs what it loads on standard output, which may carry the text.
    std::streambuf* standardOutput = std::cout.rdbuf(std::cerr.rdbuf());
    const bool read = reader.read(directory, container);
    std::cout.rdbuf(standardOutput);
    if (!read) return failure(directory + ": " + reader.getError());
    const std::string text = TimelinePrinter::print(container);
    if (timelinePath.empty()) {
        std::cout << text;
        return std::cout.flush() ? 0 : failure("cannot write the timeline");
    }
    std::ofstream out(timelinePath, std::ios::binary);
    out << text;
    return out.flush() ? 0 : failure("cannot write '" + timelinePath + "'");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
    if (command == "dump" && (argc == 3 || argc == 4)) return dump(argv[2], argc == 4 ? argv[3] : "");
    if (command == "chart") return ChartCommand().run(std::vector<std::string>(argv + 2, argv + argc));
    std::cerr << usage;
    return 2;
}
