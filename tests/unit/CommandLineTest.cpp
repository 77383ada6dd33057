/*
 * Checks how the program's words become options. parse() takes the options and their values out
 * wherever they stand, leaves the program name and the plain arguments in order, and refuses bad
 * combinations, such as a range option without a capture or timedemo. On failure it returns false
 * and getError() holds the message. The tests build their words through Arguments, which gives
 * parse() a count and pointer array like those main() receives, and use a fresh CommandLine for
 * each parse.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns the words and an array of pointers into them, in the shape of argc and argv. It must
// outlive any use of parsed arguments that may point back into it, and must not be copied: the
// copy's pointers would still lead to the first object's strings.
struct Arguments {
    explicit Arguments(std::vector<std::string> words) : words(std::move(words)) {
        // this->words is needed because the parameter of the same name has already been moved
        // from. The vector must not grow afterwards, since relocated strings would leave the
        // pointers behind.
        for (std::string& word : this->words) pointers.push_back(word.data());
    }
    int count() { return static_cast<int>(words.size()); }
    // No null pointer follows the last word, so parse() has to go by count().
    char** vector() { return pointers.data(); }
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

}  // namespace

TEST(CommandLine, OptionsAreTakenOutSoTheScriptStaysTheFirstArgument) {
    // Options stand on both sides of the script, and 320x180 is consumed as the value of --size,
    // so only the program name and the script remain.
    Arguments args({"halvane", "--files", "--size", "320x180", "intro.txt", "--windowed", "--no-launcher"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector()));
    EXPECT_TRUE(options.files);
    EXPECT_TRUE(options.windowed);
    EXPECT_TRUE(options.noLauncher);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 180);
    ASSERT_EQ(options.remainingCount(), 2);
    EXPECT_STREQ(options.remainingArguments()[0], "halvane");
    EXPECT_STREQ(options.remainingArguments()[1], "intro.txt");
    // The remaining array ends in a null pointer, as argv does.
    EXPECT_EQ(options.remainingArguments()[2], nullptr);
}

TEST(CommandLine, NoOptionsLeavesTheArgumentsUnchanged) {
    // An empty word is an argument like another and keeps its place; dropping it would make
    // "second" the script.
    Arguments args({"halvane", "", "second"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector()));
    ASSERT_EQ(options.remainingCount(), 3);
    EXPECT_STREQ(options.remainingArguments()[1], "");
    EXPECT_FALSE(options.files || options.noLauncher || options.windowed || options.help);
}

TEST(CommandLine, BadOptionsAreRejectedWithAMessage) {
    // The rows cover unknown options, missing or malformed values, empty or reversed ranges, and
    // options that need another one. Times are minutes:seconds:milliseconds with exactly three
    // fields. 71583:0:0 is 4294980000 ms and 0:4294968:0 is 4294968000 ms, both above the 32-bit
    // limit of 4294967295. The second character of 6O is a letter, so a number must be read to its
    // end.
    const std::vector<std::vector<std::string>> cases = {
        {"halvane", "--fullscreen"},
        {"halvane", "--size"},
        {"halvane", "--size", "1280"},
        {"halvane", "--size", "x720"},
        {"halvane", "--size", "0x720"},
        {"halvane", "--size", "12a0x720"},
        {"halvane", "--capture"},
        {"halvane", "--capture", ""},
        {"halvane", "--timedemo", "--fps", "0"},
        {"halvane", "--timedemo", "--fps", "1001"},
        {"halvane", "--timedemo", "--fps", "6O"},
        {"halvane", "--timedemo", "--fps", "-5"},
        {"halvane", "--timedemo", "--from", "1:30"},
        {"halvane", "--timedemo", "--from", "0:-1:0"},
        {"halvane", "--timedemo", "--from", "0:1.5:0"},
        {"halvane", "--timedemo", "--from", "a:b:c"},
        {"halvane", "--timedemo", "--to", "71583:0:0"},  // beyond the clock's 32-bit milliseconds
        {"halvane", "--timedemo", "--to", "99999999999:0:0"},
        {"halvane", "--timedemo", "--to", "0:0:4294967296"},   // milliseconds alone beyond 32 bits
        {"halvane", "--timedemo", "--to", "0:0:99999999999"},
        {"halvane", "--timedemo", "--to", "0:4294968:0"},
        {"halvane", "--timedemo", "--from", "0:0:0:0"},
        {"halvane", "--timedemo", "--from", "::"},
        {"halvane", "--timedemo", "--from", "0:2:0", "--to", "0:2:0"},
        {"halvane", "--timedemo", "--from", "0:3:0", "--to", "0:2:0"},
        {"halvane", "--capture", "out.mp4", "--timedemo"},
        {"halvane", "--fps", "30"},
        {"halvane", "--from", "0:1:0"},
        {"halvane", "--no-launcher", "--to", "0:1:0"},
        {"halvane", "--no-preroll"},
        {"halvane", "--chart", "times.svg"},
        {"halvane", "--capture", "frames", "--chart", "times.svg"},
        {"halvane", "--timedemo", "--chart"},
        {"halvane", "--timedemo", "--chart", ""},
    };
    for (const auto& words : cases) {
        Arguments args(words);
        CommandLine options;
        EXPECT_FALSE(options.parse(args.count(), args.vector())) << words.back();
        // A refusal without a message would leave the user with no reason, so both are required.
        EXPECT_FALSE(options.getError().empty()) << words.back();
    }
}

// A video container the capture does not write is refused, not taken for a
// directory of frames; a name that only looks like one stays a directory.
TEST(CommandLine, CaptureNamesOfUnwrittenVideosAreRefused) {
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"x.avi", false},      {"out/Clip.MOV", false}, {"a.b/x.gif", false}, {"x.webm", true},
        {"x.MKV", true},       {"x.mp4", true},         {"frames", true},     {"avi", true},
        {"my.avi/frames", true}, {"x.avi.d", true},
    };
    for (const auto& c : cases) {
        Arguments args({"halvane", "--capture", c.path});
        CommandLine options;
        EXPECT_EQ(options.parse(args.count(), args.vector()), c.accepted) << c.path;
        if (!c.accepted) {
            // The wording is that of CaptureTarget, so the same refusal reaches the command line.
            EXPECT_NE(options.getError().find("a video ends .mp4, .mkv or .webm"), std::string::npos)
                << options.getError();
        }
    }
}

// The demoscript is read from inside the scripts folder only.
TEST(CommandLine, TheScriptIsANameInsideTheScriptsFolder) {
    // A part is refused only when it is exactly two dots, so a..b.txt, ... and ..txt pass.
    // tests/../intro.txt would stay inside the folder but is refused all the same: one such part
    // is enough, wherever the path leads. The empty name is accepted.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"demoscript.txt", true},         {"tests/intro.txt", true},     {"./intro.txt", true},
        {"a..b.txt", true},               {"...", true},                 {"..txt", true},
        {"-intro.txt", true},             {"", true},                    {"dir/", true},
        {"..", false},                    {"../demoscript.txt", false},  {"../../../../etc/passwd", false},
        {"tests/../intro.txt", false},    {"tests/..", false},           {"a//../b", false},
        {"/etc/passwd", false},           {"//etc/passwd", false},       {"/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLine::isScriptName(c.name), c.accepted) << c.name;
        // --files comes first to show that the script is the first argument left after the
        // options, not simply the second word.
        Arguments args({"halvane", "--files", c.name, "second"});
        CommandLine options;
        EXPECT_EQ(options.parse(args.count(), args.vector()), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(options.getError(), "Demoscript '" + std::string(c.name) +
                                              "' is not a name inside resources/scripts/: name a file there, "
                                              "without '..' parts or a leading '/'");
        }
    }
    // Only the first argument names the script.
    Arguments later({"halvane", "intro.txt", "../other"});
    CommandLine options;
    EXPECT_TRUE(options.parse(later.count(), later.vector()));
}

TEST(CommandLine, RangeOptionsAreReadAsMillisecondsAndFramesPerSecond) {
    // 1:05:250 is 60000 + 5000 + 250 = 65250 ms. Fields may run past their usual limit: 0:75:1500
    // is 75000 + 1500 = 76500 ms.
    Arguments args({"halvane", "--capture", "out dir", "--fps", "25", "--from", "1:05:250", "--to", "0:75:1500", "intro.txt"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector())) << options.getError();
    EXPECT_EQ(options.captureTarget.getPath(), "out dir");
    EXPECT_EQ(options.fps, 25u);
    EXPECT_TRUE(options.hasFrom && options.hasTo);
    EXPECT_EQ(options.from, 65250u);
    EXPECT_EQ(options.to, 76500u);
    ASSERT_EQ(options.remainingCount(), 2);
    EXPECT_STREQ(options.remainingArguments()[1], "intro.txt");
}

TEST(CommandLine, TheTimedemoTakesAChartFile) {
    // --chart needs --timedemo but may stand before it, so the pair can only be judged once all
    // words are read.
    Arguments args({"halvane", "--chart", "out/times.svg", "--timedemo"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector())) << options.getError();
    EXPECT_EQ(options.chartPath, "out/times.svg");
    EXPECT_EQ(options.remainingCount(), 1);
}

// The clock's last millisecond is reachable through any field.
TEST(CommandLine, TimesUpToTheClocksLastMillisecondAreAccepted) {
    // 71582 minutes are 4294920000 ms, and 47 s and 295 ms bring them to 4294967295. The limit has
    // to be checked in a wider type or before adding, since 32 bits would wrap one step later.
    for (const char* text : {"0:0:4294967295", "71582:47:295", "0:4294967:295"}) {
        Arguments args({"halvane", "--timedemo", "--to", text});
        CommandLine options;
        ASSERT_TRUE(options.parse(args.count(), args.vector())) << text << ": " << options.getError();
        EXPECT_EQ(options.to, 4294967295u) << text;
    }
}

// A capture or timedemo runs without the launcher, in a window, 1280x720 and
// 60 frames per second unless told otherwise, over the script's whole range.
TEST(CommandLine, RenderingARangeImpliesAWindowWithoutTheLauncher) {
    for (const char* option : {"--timedemo", "--capture"}) {
        // --capture takes a value and --timedemo does not, so the word lists differ.
        Arguments args(std::string(option) == "--capture" ? std::vector<std::string>{"halvane", option, "frames"}
                                                          : std::vector<std::string>{"halvane", option});
        CommandLine options;
        ASSERT_TRUE(options.parse(args.count(), args.vector())) << option;
        EXPECT_TRUE(options.rendersRange());
        EXPECT_TRUE(options.noLauncher && options.windowed) << option;
        EXPECT_EQ(options.width, 1280);
        EXPECT_EQ(options.height, 720);
        EXPECT_EQ(options.fps, 60u);
        EXPECT_FALSE(options.hasFrom || options.hasTo);
        EXPECT_TRUE(options.preRoll);
    }
    // --size comes before --timedemo here, so the implied 1280x720 must not replace a size already
    // given.
    Arguments sized({"halvane", "--size", "320x180", "--timedemo"});
    CommandLine options;
    ASSERT_TRUE(options.parse(sized.count(), sized.vector()));
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 180);
}

// Replacing a file is asked for once, with the capture that writes it.
TEST(CommandLine, OverwriteBelongsToACapture) {
    // In the third row --overwrite comes before --capture, so its need is judged after the whole
    // line is read. Neither --timedemo nor --dev satisfies it.
    const struct {
        std::vector<std::string> words;
        bool accepted;
        bool overwrite;
    } cases[] = {
        {{"halvane", "--capture", "demo.mp4"}, true, false},
        {{"halvane", "--capture", "demo.mp4", "--overwrite"}, true, true},
        {{"halvane", "--overwrite", "--capture", "frames"}, true, true},
        {{"halvane", "--overwrite"}, false, false},
        {{"halvane", "--timedemo", "--overwrite"}, false, false},
        {{"halvane", "--dev", "--overwrite"}, false, false},
    };
    for (const auto& c : cases) {
        Arguments args(c.words);
        CommandLine options;
        EXPECT_EQ(options.parse(args.count(), args.vector()), c.accepted) << c.words.back();
        if (c.accepted) {
            EXPECT_EQ(options.overwrite, c.overwrite);
            EXPECT_EQ(options.remainingCount(), 1) << "--overwrite takes no value";
        } else {
            EXPECT_EQ(options.getError(), "Option --overwrite needs --capture");
        }
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    for (const char* option : {"--files", "--no-launcher", "--size", "--windowed", "--capture", "--timedemo", "--fps",
                               "--from", "--to", "--no-preroll", "--dev", "--beat-rows", "--sync", "--verbose",
                               "--list-effects", "--help", "--overwrite"}) {
        // The two spaces before and the one after pin the match to an option's own entry, so a
        // mention in running text or a longer option with the same start does not count.
        EXPECT_NE(CommandLine::usage().find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    // R, E, V and P carry a trailing space, so that a word merely starting with the letter does
    // not match.
    for (const char* key : {"Space", "Left / Right", "PageUp / Down", "Home", "R ", "E ", "V ", "P ", "Escape"})
        EXPECT_NE(CommandLine::usage().find(std::string("  ") + key), std::string::npos) << key;
}

TEST(CommandLine, TheDevelopmentModeOpensAWindowOnTheWorkingDirectory) {
    // --dev alone brings the window, the files and the skipped launcher; --verbose is given
    // separately.
    Arguments args({"halvane", "--dev", "intro.txt", "--verbose"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector())) << options.getError();
    EXPECT_TRUE(options.dev && options.noLauncher && options.windowed && options.files && options.verbose);
    EXPECT_EQ(options.beatRows, 0) << "half a second of rows unless told";
    EXPECT_TRUE(options.syncHost.empty());
    ASSERT_EQ(options.remainingCount(), 2);
    EXPECT_STREQ(options.remainingArguments()[1], "intro.txt");
}

TEST(CommandLine, DevelopmentOptionsAndEditorAddresses) {
    // --sync implies the development mode, and the port is 1338 unless given. An IPv6 address has
    // colons of its own, so it stands in brackets, which are stripped: [::1]:1339 gives host ::1
    // and port 1339.
    const struct {
        std::vector<std::string> words;
        int32_t beatRows;
        const char* host;
        uint16_t port;
    } cases[] = {
        {{"halvane", "--dev", "--beat-rows", "6"}, 6, "", 1338},
        {{"halvane", "--sync", "localhost"}, 0, "localhost", 1338},
        {{"halvane", "--sync", "127.0.0.1:4000"}, 0, "127.0.0.1", 4000},
        {{"halvane", "--sync", "[::1]:1339", "--beat-rows", "20"}, 20, "::1", 1339},
        {{"halvane", "--sync", "[::1]"}, 0, "::1", 1338},
        {{"halvane", "--sync", "editor.local:65535"}, 0, "editor.local", 65535},
    };
    for (const auto& c : cases) {
        Arguments args(c.words);
        CommandLine options;
        ASSERT_TRUE(options.parse(args.count(), args.vector())) << c.words[2] << ": " << options.getError();
        EXPECT_TRUE(options.dev && options.files && options.windowed) << c.words[2];
        EXPECT_EQ(options.beatRows, c.beatRows) << c.words[2];
        EXPECT_EQ(options.syncHost, c.host) << c.words[2];
        EXPECT_EQ(options.syncPort, c.port) << c.words[2];
    }
}

TEST(CommandLine, BadDevelopmentOptionsAreRejected) {
    // --beat-rows needs --dev or --sync, and both 0 and 10001 fall outside its range. Ports start
    // above 0 and stop at 65535. In a:b:c it is unclear which colon starts the port, so without
    // brackets it is refused. The last two rows mix the development mode with a timedemo or a
    // capture, which it excludes.
    const std::vector<std::vector<std::string>> cases = {
        {"halvane", "--beat-rows", "10"},
        {"halvane", "--dev", "--beat-rows", "0"},
        {"halvane", "--dev", "--beat-rows", "10001"},
        {"halvane", "--dev", "--beat-rows", "ten"},
        {"halvane", "--dev", "--beat-rows"},
        {"halvane", "--sync"},
        {"halvane", "--sync", ""},
        {"halvane", "--sync", ":1338"},
        {"halvane", "--sync", "host:"},
        {"halvane", "--sync", "host:0"},
        {"halvane", "--sync", "host:65536"},
        {"halvane", "--sync", "host:13a8"},
        {"halvane", "--sync", "a:b:c"},
        {"halvane", "--sync", "[::1"},
        {"halvane", "--sync", "[::1]1338"},
        {"halvane", "--sync", "[]:1338"},
        {"halvane", "--dev", "--timedemo"},
        {"halvane", "--sync", "localhost", "--capture", "out.mp4"},
    };
    for (const auto& words : cases) {
        Arguments args(words);
        CommandLine options;
        EXPECT_FALSE(options.parse(args.count(), args.vector())) << words.back();
        EXPECT_FALSE(options.getError().empty()) << words.back();
    }
}

// --list-effects takes an optional class, which must be a registered one; an
// unknown one is a bad command line that names the classes there are.
TEST(CommandLine, ListEffectsTakesAnOptionalKnownClass) {
    // The word after --list-effects is taken as a class unless it is an option, as --files is in
    // the second row. Class names are matched by case, so fadeeffect is refused.
    const struct {
        std::vector<std::string> words;
        bool accepted;
        std::string listedClass;
    } cases[] = {
        {{"halvane", "--list-effects"}, true, ""},
        {{"halvane", "--list-effects", "--files"}, true, ""},
        {{"halvane", "--files", "--list-effects", "FadeEffect"}, true, "FadeEffect"},
        {{"halvane", "--list-effects", "CrossfadeEffect", "--files"}, true, "CrossfadeEffect"},
        {{"halvane", "--list-effects", "fadeeffect"}, false, "fadeeffect"},
        {{"halvane", "--list-effects", "Flag2Effect"}, false, "Flag2Effect"},  // written, never registered
    };
    for (const auto& c : cases) {
        Arguments args(c.words);
        CommandLine options;
        EXPECT_EQ(options.parse(args.count(), args.vector()), c.accepted) << c.listedClass;
        // Both fields are set even when the class is refused, so they are checked before the
        // branch.
        EXPECT_TRUE(options.listEffects) << c.listedClass;
        EXPECT_EQ(options.listedClass, c.listedClass);
        if (c.accepted) {
            EXPECT_EQ(options.remainingCount(), 1) << c.listedClass;
            continue;
        }
        // The whole message is compared, names and order included, so a class added to it or moved
        // within it means changing this list.
        EXPECT_EQ(options.getError(), "Unknown effect class '" + c.listedClass +
                                          "'; the classes are: BlendEffect, GlowEffect, "
                                          "ParticleSystemEffect, ArenaEffect, SkyboxEffect, ParticleFormation, "
                                          "OverlayEffect, DistortEffect, FlagEffect, FadeEffect, TextwriterEffect, "
                                          "DisplayTexture, LaplacianEffect, LensEffect, CrowdVUEffect, "
                                          "VolumMetersEffect, CameraLensEffect, ParticleBombEffect, HUDEffect, "
                                          "FormationEffect, MasterDroidEffect, RadialBlurEffect, PixelateEffect, "
                                          "ZeppelinEffect, CrossfadeEffect, ObjectEffect");
    }
}
