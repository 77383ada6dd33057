/*
 * Runs the chart command from its arguments to the saved file. The timeline text is parsed into
 * tracks, the script's outline supplies the time range and row rate, the song, if given, is
 * measured over that range, and the chart is built from all of these. The script must therefore be
 * read before the loudness and the fallback sections are worked out. Wrong arguments end with the
 * usage text and status 2, later failures with status 1. An object serves one run, since the paths
 * add up in a member.
 */
#include "ChartCommand.h"

#include "ScriptOutline.h"
#include "SongLoudness.h"
#include "TimelineChart.h"

#include "core/OptionTable.h"
#include "time/SoundData.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// A tempo from 1 to 999 beats a minute, decimals allowed ("128", "87.5").
bool parseBpm(const std::string& text, double& bpm) {
    // Signs, exponents, hexadecimal and leading blanks, which strtod would accept, are ruled out
    // here by the character set.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    bpm = std::strtod(text.c_str(), &end);
    // strtod must have used the whole text: "1.2.3" stops at the second point and a lone "."
    // converts nothing, so both are refused. The upper bound is exclusive, so 999.5 still passes.
    return *end == '\0' && bpm >= 1.0 && bpm < 1000.0;
}

}  // namespace

// Returns the exit status, so that run() can report and leave in one statement.
int ChartCommand::failure(const std::string& message) const {
    std::cerr << "trackc: " << message << std::endl;
    return 1;
}

// Every word that is no option is a path; a refused or missing value is
// told as what the option takes.
bool ChartCommand::parseArguments(const std::vector<std::string>& arguments) {
    const auto takes = [](const OptionTable::Option& option) { return option.name + " takes " + option.help; };
    // A missing, empty or refused value gives the same kind of message: "--bpm abc" is answered
    // with "--bpm takes a tempo from 1 to 999 beats a minute".
    OptionTable table(
        {.otherWord =
             [this](const std::string& word, std::string&) {
                 paths.push_back(word);
                 return true;
             },
         .missingValue = takes,
         .refusedValue = [takes](const OptionTable::Option& option, const std::string&) { return takes(option); },
         .emptyIsMissing = true});
    table.add("--bpm", "N", "a tempo from 1 to 999 beats a minute",
              [this](const std::string& value, std::string&) { return parseBpm(value, bpm); });
    table.add("--music", "FILE", "the song's file name", [this](const std::string& value, std::string&) {
        musicPath = value;
        return true;
    });
    if (!table.parse(arguments, error)) return false;
    // Counted after the whole line is parsed, so options may stand before, between or after the
    // three paths.
    if (paths.size() != 3) error = "chart takes a timeline, a demoscript and the chart's file name";
    return paths.size() == 3;
}

bool ChartCommand::loudness(std::vector<float>& columns, uint32_t fromMs, uint32_t toMs) {
    // No song is not an error: the columns stay empty and the chart is made without them.
    if (musicPath.empty()) return true;
    SoundData song;
    const int status = song.loadFile(musicPath);
    // The wait comes before any measuring, because the columns need the samples of the complete
    // song. It is skipped when loading has already failed.
    if (status != 0 || song.waitUntilComplete() != 0) {
        error = "cannot decode the song '" + musicPath + "'";
        return false;
    }
    // Asks for one loudness value per unit of the plot's width.
    columns =
        SongLoudness::columns(song, fromMs, toMs, static_cast<int>(TimelineChart::plotRight - TimelineChart::plotLeft));
    return true;
}

int ChartCommand::run(const std::vector<std::string>& arguments) {
    if (!parseArguments(arguments)) {
        std::cerr << "trackc: " << error << "\n"
                  << "usage: trackc chart <timeline> <demoscript> <chart.svg> [--bpm N] [--music FILE]" << std::endl;
        return 2;
    }
    const std::string& timelinePath = paths[0];
    std::ifstream in(timelinePath, std::ios::binary);
    if (!in) return failure("cannot read '" + timelinePath + "'");
    std::ostringstream text;
    text << in.rdbuf();
    TrackContainer tracks;
    TimelineParser parser;
    if (!parser.parse(text.str(), tracks)) return failure(timelinePath + ": " + parser.getError());

    ScriptOutline script;
    // The script reader logs what it loads on standard output.
    std::streambuf* standardOutput = std::cout.rdbuf(std::cerr.rdbuf());
    const bool read = script.read(paths[1]);
    // Put back before the result is checked, so the failure return also leaves std::cout with its
    // own buffer.
    std::cout.rdbuf(standardOutput);
    if (!read) return failure(paths[1] + ": " + script.getError());
    tracks.setRowRate(script.getRowRate());

    std::vector<float> columns;
    if (!loudness(columns, script.getStart(), script.getStop())) return failure(error);
    // Sections come from the raw timeline text, not the parsed tracks. Only when it yields none is
    // the range divided by tempo, using 120 beats a minute unless --bpm was given.
    std::vector<TimelineChart::Section> sections = TimelineChart::sectionsOf(text.str());
    if (sections.empty()) sections = TimelineChart::everyEightBars(script.getStart(), script.getStop(), bpm);
    const TimelineChart chart(tracks, script, sections, bpm, columns);
    if (!chart.save(paths[2])) return failure("cannot write '" + paths[2] + "'");
    return 0;
}
