// halvane-forge: writes the production's generated content (pictures, the
// text writer's font atlas and the song) into the build tree. Every failure
// names the file it concerns and ends the run with a non-zero status.
#include "forge/FontAtlas.h"
#include "forge/FontRasterizer.h"
#include "forge/MusicWriter.h"
#include "forge/PictureCatalog.h"
#include "forge/ScoreParser.h"
#include "forge/Synthesizer.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char* usage =
    "usage: halvane-forge picture NAME OUT.png [FONT.ttf]   one picture of the catalogue\n"
    "       halvane-forge font FONT.ttf OUT.png             the text writer's font atlas\n"
    "       halvane-forge music SCORE.txt OUT.ogg           the song\n"
    "       halvane-forge list                              the catalogue's picture names\n";

int failWith(const std::string& message) {
    std::cerr << "halvane-forge: " << message << "\n";
    return 1;
}

int forgePicture(const std::string& name, const std::string& outPath, const std::string& fontPath) {
    const PictureCatalog::Entry* entry = PictureCatalog::find(name);
    if (!entry) return failWith(outPath + ": no picture is called '" + name + "' (see 'halvane-forge list')");
    FontRasterizer font;
    if (entry->needsFont) {
        if (fontPath.empty()) return failWith(outPath + ": the picture '" + name + "' needs a font file");
        if (!font.load(fontPath)) return failWith(font.message());
    }
    std::string error;
    if (!entry->paint(font).writePng(outPath, entry->withAlpha, error)) return failWith(error);
    return 0;
}

int forgeFont(const std::string& fontPath, const std::string& outPath) {
    FontRasterizer font;
    if (!font.load(fontPath)) return failWith(font.message());
    Picture atlas(1, 1);
    if (!FontAtlas::paint(font, atlas)) return failWith(font.message());
    std::string error;
    if (!atlas.writePng(outPath, true, error)) return failWith(error);
    return 0;
}

int forgeMusic(const std::string& scorePath, const std::string& outPath) {
    ScoreParser parser(scorePath);
    if (!parser.parseFile(scorePath)) return failWith(parser.message());
    Synthesizer synthesizer(parser.score());
    MusicWriter writer;
    if (!writer.write(synthesizer, outPath)) return failWith(writer.message());
    return 0;
}

int listPictures() {
    for (const PictureCatalog::Entry& entry : PictureCatalog::entries()) std::cout << entry.name << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "picture") {
        return forgePicture(args[1], args[2], args.size() == 4 ? args[3] : "");
    }
    if (args.size() == 3 && args[0] == "font") return forgeFont(args[1], args[2]);
    if (args.size() == 3 && args[0] == "music") return forgeMusic(args[1], args[2]);
    if (args.size() == 1 && args[0] == "list") return listPictures();
    std::cerr << usage;
    return 2;
}
