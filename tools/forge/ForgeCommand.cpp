/*
 * Dispatches a command line to one subcommand, which makes its output with the catalogues, font,
 * music or scene code and writes it to the path given. run() picks the subcommand by its name and
 * exact argument count. Each step that can fail is checked before the next begins, and the first
 * failure goes through fail(), which prints the reason and supplies the exit status.
 */
#include "forge/ForgeCommand.h"

#include "forge/objects/CameraPathCatalog.h"
#include "forge/font/FontAtlas.h"
#include "forge/font/FontRasterizer.h"
#include "forge/music/MusicWriter.h"
#include "forge/objects/ObjectCatalog.h"
#include "forge/pictures/PictureCatalog.h"
#include "forge/OutputFile.h"
#include "forge/music/ScoreParser.h"
#include "forge/music/StarterTune.h"
#include "forge/music/Synthesizer.h"
#include "scene/AnimationFile.h"
#include "scene/ObjectFileWriter.h"

namespace {

const char* usage =
    "usage: halvane-forge picture NAME OUT.png [FONT.ttf]   one picture of the catalogue\n"
    "       halvane-forge font FONT.ttf OUT.png             the text writer's font atlas\n"
    "       halvane-forge music SCORE.txt OUT.ogg           the song\n"
    "       halvane-forge module OUT.mod                    a 15-second tracker module to start from\n"
    "       halvane-forge object NAME OUT.obj               one 3D object (and OUT.obj.kf)\n"
    "       halvane-forge path NAME OUT.txt                 a camera path (\"VKNANI1\")\n"
    "       halvane-forge list                              the catalogue's picture and object names\n";

}  // namespace

int ForgeCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The size is tested before args[0] is read, so an empty line falls through to the usage text.
    // So does a known subcommand with too few or too many arguments, with status 2 rather than 1.
    if ((args.size() == 3 || args.size() == 4) && args[0] == "picture") {
        return picture(args[1], args[2], args.size() == 4 ? args[3] : "", err);
    }
    if (args.size() == 3 && args[0] == "font") return font(args[1], args[2], err);
    if (args.size() == 3 && args[0] == "music") return music(args[1], args[2], err);
    if (args.size() == 2 && args[0] == "module") return module(args[1], err);
    if (args.size() == 3 && args[0] == "object") return object(args[1], args[2], err);
    if (args.size() == 1 && args[0] == "list") return list(out);
    if (args.size() == 3 && args[0] == "path") return path(args[1], args[2], err);
    err << usage;
    return 2;
}

// Returns the failure status so that callers can print and leave in one statement. It adds only
// the program name, so the message passed in has to name the file.
int ForgeCommand::fail(std::ostream& err, const std::string& message) {
    err << "halvane-forge: " << message << "\n";
    return 1;
}

int ForgeCommand::picture(const std::string& name, const std::string& outPath, const std::string& fontPath,
                          std::ostream& err) {
    const PictureCatalog::Entry* entry = PictureCatalog::find(name);
    if (!entry) return fail(err, outPath + ": no picture is called '" + name + "' (see 'halvane-forge list')");
    // Created for every picture because paint() takes one, but a font is loaded only when the
    // entry needs it; a font path given for any other picture is ignored.
    FontRasterizer rasterizer;
    if (entry->needsFont) {
        if (fontPath.empty()) return fail(err, outPath + ": the picture '" + name + "' needs a font file");
        if (!rasterizer.load(fontPath)) return fail(err, rasterizer.message());
    }
    std::string error;
    // The painted picture is a temporary that lasts until the end of this full expression, so it
    // is still there while writePng runs.
    if (!entry->paint(rasterizer).writePng(outPath, entry->withAlpha, error)) return fail(err, error);
    return 0;
}

int ForgeCommand::font(const std::string& fontPath, const std::string& outPath, std::ostream& err) {
    FontRasterizer rasterizer;
    if (!rasterizer.load(fontPath)) return fail(err, rasterizer.message());
    // FontAtlas::paint returns only success or failure, so the picture it fills must exist
    // beforehand. The reason for a failure is then read from the rasterizer.
    Picture atlas(1, 1);
    if (!FontAtlas::paint(rasterizer, atlas)) return fail(err, rasterizer.message());
    std::string error;
    if (!atlas.writePng(outPath, true, error)) return fail(err, error);
    return 0;
}

int ForgeCommand::music(const std::string& scorePath, const std::string& outPath, std::ostream& err) {
    ScoreParser parser(scorePath);
    if (!parser.parseFile(scorePath)) return fail(err, parser.message());
    // The score is taken from the parser only after parseFile has succeeded, and the parser
    // outlives both the synthesizer and the writer.
    Synthesizer synthesizer(parser.score());
    MusicWriter writer;
    if (!writer.write(synthesizer, outPath)) return fail(err, writer.message());
    return 0;
}

// A ProTracker module whatever the name's extension: players go by content.
int ForgeCommand::module(const std::string& outPath, std::ostream& err) {
    std::string error;
    const std::vector<uint8_t> bytes = StarterTune::compose().bytes(error);
    // An empty result is how bytes() reports failure, with the reason in error. Testing it first
    // keeps an empty file from being written.
    if (bytes.empty()) return fail(err, outPath + ": " + error);
    if (!OutputFile::write(outPath, bytes, error)) return fail(err, error);
    return 0;
}

int ForgeCommand::path(const std::string& name, const std::string& outPath, std::ostream& err) {
    Animation animation;
    if (!CameraPathCatalog::make(name, animation)) {
        return fail(err, outPath + ": no camera path is called '" + name + "'");
    }
    // save() gives back no reason, so the message is a fixed one, unlike those of the other
    // writers.
    if (!AnimationFile::save(animation, outPath)) return fail(err, outPath + ": cannot be written");
    return 0;
}

int ForgeCommand::object(const std::string& name, const std::string& outPath, std::ostream& err) {
    const ObjectCatalog::Entry* entry = ObjectCatalog::find(name);
    if (!entry) return fail(err, outPath + ": no object is called '" + name + "' (see 'halvane-forge list')");
    ObjectFileWriter writer;
    // build() returns a temporary whose data() is used within the same expression, so it lives
    // until save() has finished. Splitting this line would need a named object to hold it.
    if (!writer.save(entry->build().data(), outPath)) return fail(err, outPath + ": " + writer.getError());
    return 0;
}

// Prints picture names first, then object names, one per line on the normal output. Camera paths
// are not listed, which is why the unknown-name message in path() does not point here.
int ForgeCommand::list(std::ostream& out) {
    for (const PictureCatalog::Entry& entry : PictureCatalog::entries()) out << entry.name << "\n";
    for (const ObjectCatalog::Entry& entry : ObjectCatalog::entries()) out << entry.name << "\n";
    return 0;
}
