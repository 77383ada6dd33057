/*
 * Runs the forge's command in process and compares its status and error text with a table of
 * mistakes, then tries a bad command line and two calls that succeed. Each table row becomes a
 * test of its own with a fresh scratch directory. The "@" in a row's arguments and in its message
 * is replaced by that directory before the call, so the expected text holds the real paths.
 */
#include "forge/ForgeCommand.h"

#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

struct Failure {
    std::vector<std::string> args;  // "@" stands for the scratch directory
    int status;
    std::string message;            // the error line, "@" again for the directory
};

class ForgeCommandFailures : public testing::TestWithParam<Failure> {};

std::string expand(std::string text, const std::string& directory) {
    // The search resumes behind the inserted directory, so an "@" within the directory's own name
    // is not replaced again and the loop ends.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + directory.size())) {
        text.replace(at, 1, directory);
    }
    return text;
}

TEST_P(ForgeCommandFailures, EndWithAStatusAndALineNamingTheFile) {
    ScratchDirectory scratch;
    // The third line plays a pattern that no line defines, which is where the ":3:" in the music
    // row's message comes from.
    scratch.write("bad_score.txt", "bars 4\nvoice k kick\nplay 1 nothing\n");
    std::vector<std::string> args;
    // The rows write "@out.png" without a separator, so the slash has to come from here.
    const std::string directory = scratch.path().string() + "/";
    for (const std::string& arg : GetParam().args) args.push_back(expand(arg, directory));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ForgeCommand::run(args, out, err), GetParam().status);
    EXPECT_EQ(err.str(), expand(GetParam().message, directory));
    // Nothing half-made is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        EXPECT_EQ(entry.path().filename(), "bad_score.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachMistake, ForgeCommandFailures,
    testing::Values(
        Failure{{"picture", "nothing", "@out.png"}, 1,
                "halvane-forge: @out.png: no picture is called 'nothing' (see 'halvane-forge list')\n"},
        Failure{{"picture", "title_halvane", "@out.png"}, 1,
                "halvane-forge: @out.png: the picture 'title_halvane' needs a font file\n"},
        Failure{{"picture", "title_halvane", "@out.png", "@missing.ttf"}, 1,
                "halvane-forge: @missing.ttf: cannot read the font\n"},
        Failure{{"picture", "sprite", "@no/such/dir/sprite.png"}, 1,
                "halvane-forge: @no/such/dir/sprite.png: cannot create the file (is the directory there and "
                "writable?)\n"},
        Failure{{"font", "@missing.ttf", "@font.png"}, 1, "halvane-forge: @missing.ttf: cannot read the font\n"},
        Failure{{"music", "@bad_score.txt", "@song.ogg"}, 1,
                "halvane-forge: @bad_score.txt:3: unknown pattern 'nothing'\n"},
        Failure{{"music", "@missing.txt", "@song.ogg"}, 1, "halvane-forge: @missing.txt: cannot read the score\n"},
        Failure{{"path", "nowhere", "@path.txt"}, 1, "halvane-forge: @path.txt: no camera path is called 'nowhere'\n"},
        Failure{{"module", "@no/such/dir/song.xm"}, 1,
                "halvane-forge: @no/such/dir/song.xm: cannot create the file (is the directory there and "
                "writable?)\n"}));

// A wrong command line ends with status 2, while the failures in the table end with 1. Searching
// backwards from position 0 can match only at the start, so the usage text must come first.
TEST(ForgeCommand, ShowsItsUsageForAnUnknownCommandLine) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ForgeCommand::run({"paint", "x"}, out, err), 2);
    EXPECT_EQ(err.str().rfind("usage: halvane-forge", 0), 0u);
}

// The newlines on both sides make the catalogue name match as a whole line, not as part of a
// longer name.
TEST(ForgeCommand, WritesAPictureAndListsTheCatalogue) {
    ScratchDirectory scratch;
    std::ostringstream out;
    std::ostringstream err;
    const std::string sprite = (scratch / "sprite.png").string();
    EXPECT_EQ(ForgeCommand::run({"picture", "sprite", sprite}, out, err), 0) << err.str();
    EXPECT_GT(std::filesystem::file_size(sprite), 100u);
    EXPECT_EQ(ForgeCommand::run({"list"}, out, err), 0);
    EXPECT_NE(out.str().find("\nLoading2\n"), std::string::npos);
}

}  // namespace
