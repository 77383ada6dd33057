// trackc: compiles a production's timeline text into the packed track files
// ("index.list", "track.data") the demo reads, and dumps them back to text;
// exports the timeline as a sync-tracker editor's document and merges such a
// document back into the timeline.
//
//   trackc compile <timeline> <track directory> [--script <demoscript>]
//     (with the script, tracks their instance's class does not declare are
//     reported with their line)
//   trackc dump <track directory> [<timeline>]
//   trackc editor-export <timeline> <demoscript> <document>
//   trackc editor-import <document> <timeline>
//   trackc chart <timeline> <demoscript> <chart.svg> [--bpm N] [--music FILE]
#include "ChartCommand.h"
#include "EffectCatalogue.h"
#include "PackedTrackReader.h"
#include "ScriptOutline.h"
#include "forge/OutputFile.h"
#include "time/DemoTime.h"
#include "time/EditorDocument.h"
#include "time/TimelineMerge.h"
#include "time/TimelineMergeSave.h"
#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TimelineText.h"
#include "time/TrackContainer.h"
#include "time/TrackNameCheck.h"
#include "time/TrackStorage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* usage =
    "usage: trackc compile <timeline> <track directory> [--script <demoscript>]\n"
    "       trackc dump <track directory> [<timeline>]\n"
    "       trackc editor-export <timeline> <demoscript> <document>\n"
    "       trackc editor-import <document> <timeline>\n"
    "       trackc chart <timeline> <demoscript> <chart.svg> [--bpm N] [--music FILE]\n";

int failure(const std::string& message) {
    std::cerr << "trackc: " << message << std::endl;
    return 1;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return static_cast<bool>(in);
}

// The file appears whole under its name or not at all.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    return OutputFile::write(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// A track the instance's class does not declare is compiled all the same,
// but the demo never reads it: one line each on standard error.
bool reportUndeclaredTracks(const std::string& timelinePath, const TimelineParser& parser,
                            const std::string& scriptPath) {
    ScriptOutline script;
    if (!script.read(scriptPath)) {
        failure(scriptPath + ": " + script.getError());
        return false;
    }
    for (const TimelineParser::TrackLine& opened : parser.getTrackLines()) {
        const std::string className = script.classOf(opened.instance);
        const EffectCatalogue::Entry* entry = EffectCatalogue::find(className);
        if (!entry) continue;
        const std::string problem = TrackNameCheck::problem(opened.instance + " (" + className + ")", opened.track,
                                                            EffectCatalogue::declaredTracks(*entry));
        if (!problem.empty())
            std::cerr << "trackc: " << timelinePath << ": line " << opened.line << ": " << problem << "\n";
    }
    return true;
}

int compile(const std::string& timelinePath, const std::string& directory, const std::string& scriptPath) {
    std::string text;
    if (!readFile(timelinePath, text)) return failure("cannot read '" + timelinePath + "'");
    TrackContainer container;
    TimelineParser parser;
    if (!parser.parse(text, container) || !parser.checkStartStop(container))
        return failure(timelinePath + ": " + parser.getError());
    if (!scriptPath.empty() && !reportUndeclaredTracks(timelinePath, parser, scriptPath)) return 1;
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    TrackStorage storage(directory);
    if (!storage.writeIndex(container)) return failure(storage.getError());
    return 0;
}

int dump(const std::string& directory, const std::string& timelinePath) {
    TrackContainer container;
    PackedTrackReader reader;
    // The storage logs every track it loads on standard output, which may
    // carry the text: the log is kept aside and shown only when reading fails.
    std::ostringstream loadLog;
    std::streambuf* standardOutput = std::cout.rdbuf(loadLog.rdbuf());
    const bool read = reader.read(directory, container);
    std::cout.rdbuf(standardOutput);
    if (!read) {
        std::cerr << loadLog.str();
        return failure(directory + ": " + reader.getError());
    }
    const std::string text = TimelinePrinter::print(container);
    if (timelinePath.empty()) {
        std::cout << text;
        return std::cout.flush() ? 0 : failure("cannot write the timeline");
    }
    std::string error;
    return writeFile(timelinePath, text, error) ? 0 : failure(error);
}

// The keys editor-export gave the editor, kept beside the document (the
// editor rewrites its document): the base editor-import merges against.
std::string baseFileOf(const std::string& documentPath) { return documentPath + ".base"; }

bool writeBase(const std::string& documentPath, const std::string& timelineText, std::string& error) {
    return writeFile(baseFileOf(documentPath),
                     "# The keys trackc editor-export wrote into " +
                         std::filesystem::path(documentPath).filename().string() +
                         ": editor-import takes from that document only what the editor changed since.\n" +
                         timelineText,
                     error);
}

// The base of a document, or none (with a line saying so) when it has none.
bool readBase(const std::string& documentPath, std::unique_ptr<TrackContainer>& base) {
    const std::string path = baseFileOf(documentPath);
    std::string text;
    if (!std::filesystem::exists(path)) {
        std::cerr << "trackc: no base '" << path << "' beside the document (editor-export writes it): nothing tells "
                  << "what the editor changed, so a track whose keys differ from the timeline is refused" << std::endl;
        return true;
    }
    base = std::make_unique<TrackContainer>();
    TimelineParser parser;
    if (!readFile(path, text) || !parser.parse(text, *base)) {
        failure("the base '" + path + "' cannot be read (" + parser.getError() + "); nothing written");
        return false;
    }
    return true;
}

size_t keyCount(const TrackContainer& tracks) {
    size_t count = 0;
    for (const auto& [name, set] : tracks.getSets()) {
        for (int i = 0; i < set->getTrackCount(); ++i) count += set->getTrackAt(i).getKeyframes().size();
    }
    return count;
}

int editorExport(const std::string& timelinePath, const std::string& scriptPath, const std::string& documentPath) {
    std::string text;
    if (!readFile(timelinePath, text)) return failure("cannot read '" + timelinePath + "'");
    TrackContainer timeline;
    TimelineParser parser;
    if (!parser.parse(text, timeline)) return failure(timelinePath + ": " + parser.getError());
    ScriptOutline script;
    if (!script.read(scriptPath)) return failure(scriptPath + ": " + script.getError());
    for (const std::string& instance : script.instances()) {
        const std::string problem = timeline_text::nameProblem(instance, true);
        if (!problem.empty()) {
            return failure(scriptPath + ": instance '" + instance + "' " + problem +
                           ", which the timeline cannot hold; nothing written");
        }
    }
    EditorDocument document;
    // The editor shows rows 0 to the script's stop.
    const uint64_t stopRow = demo_time::rowAt(script.getStop(), script.getRowRate());
    if (!document.write(timeline, static_cast<uint32_t>(stopRow) + 1)) {
        return failure(timelinePath + ": " + document.getError() + "; nothing written");
    }
    std::string error;
    if (!writeBase(documentPath, text, error) || !writeFile(documentPath, document.getText(), error))
        return failure(error);
    return 0;
}

// What the merge refused or added, one line each; false when anything of the
// document was not taken.
bool reportMerge(const TimelineMerge& merge, const EditorDocument& document) {
    std::cerr << document.getNotes();
    for (const std::string& line : merge.getConflicts()) std::cerr << "trackc: " << line << std::endl;
    for (const std::string& instance : merge.getNewInstances()) {
        std::cerr << "trackc: instance '" << instance << "' is not in the timeline: appended with priority -1 and "
                  << "no start, so it is not drawn until it gets one (is it in the demoscript?)" << std::endl;
    }
    return document.getNotes().empty() && merge.getConflicts().empty();
}

int editorImport(const std::string& documentPath, const std::string& timelinePath) {
    std::string xml;
    if (!readFile(documentPath, xml)) return failure("cannot read '" + documentPath + "'");
    TimelineMergeSave file;
    if (!file.read(timelinePath)) return failure("'" + timelinePath + "' " + file.getError() + "; nothing written");
    TrackContainer timeline;
    TimelineParser parser;
    if (!parser.parse(file.getText(), timeline)) return failure(timelinePath + ": " + parser.getError());
    std::unique_ptr<TrackContainer> base;
    if (!readBase(documentPath, base)) return 1;
    EditorDocument document;
    TrackContainer values;
    if (!document.read(xml) || !document.values(timeline, base.get(), values)) {
        return failure(documentPath + ": " + document.getError() + "; nothing written");
    }
    // The editor saves every track it was asked for even when it never
    // opened the exported document: such a document would delete them all.
    if (keyCount(values) == 0 && keyCount(timeline) > 0) {
        return failure(documentPath + " holds no keys at all, the timeline " + std::to_string(keyCount(timeline)) +
                       ": it is not the exported document; nothing written");
    }
    const TimelineMergeSave::Result result = file.save(base.get(), values);
    if (result == TimelineMergeSave::Result::NotMerged)
        return failure(timelinePath + ": " + file.getError() + "; nothing written");
    const bool whole = reportMerge(file.getMerge(), document);
    if (result == TimelineMergeSave::Result::Unchanged) {
        std::cerr << "trackc: " << timelinePath << " already holds every key of " << documentPath << ": nothing written"
                  << std::endl;
        return whole ? 0 : 1;
    }
    if (result == TimelineMergeSave::Result::NotWritten)
        return failure(timelinePath + " not written, it is as it was: " + file.getError());
    if (!file.getWarning().empty()) std::cerr << "trackc: " << timelinePath << " written, but " << file.getWarning() << std::endl;
    const TimelineMerge::Counts& counts = file.getMerge().getCounts();
    std::cout << "trackc: " << timelinePath << ": " << counts.changed << (counts.changed == 1 ? " key" : " keys")
              << " changed, " << counts.added << " added, " << counts.removed << " removed" << std::endl;
    return whole ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile") {
        std::vector<std::string> paths;
        std::string scriptPath;
        for (int i = 2; i < argc; ++i) {
            if (std::string(argv[i]) == "--script" && i + 1 < argc && scriptPath.empty()) {
                scriptPath = argv[++i];
            } else {
                paths.push_back(argv[i]);
            }
        }
        if (paths.size() == 2) return compile(paths[0], paths[1], scriptPath);
    }
    if (command == "dump" && (argc == 3 || argc == 4)) return dump(argv[2], argc == 4 ? argv[3] : "");
    if (command == "editor-export" && argc == 5) return editorExport(argv[2], argv[3], argv[4]);
    if (command == "editor-import" && argc == 4) return editorImport(argv[2], argv[3]);
    if (command == "chart") return ChartCommand().run(std::vector<std::string>(argv + 2, argv + argc));
    std::cerr << usage;
    return 2;
}
