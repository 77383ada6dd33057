/*
 * Checks the way of a timeline from text into a TrackContainer, on to packed files and back to
 * text. TimelineParser fills the container, TrackStorage writes it as index.list and track.data,
 * PackedTrackReader reads these again and TimelinePrinter gives the canonical text. The first
 * tests stay in memory, two table-driven suites fix the exact error messages, and the
 * TimelineFiles tests use a temporary directory of their own. Start/stop order is a separate step,
 * checkStartStop(), which runs on a container that was already parsed.
 */
#include "PackedTrackReader.h"
#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "resources/FileBuffer.h"
#include "time/TrackContainer.h"
#include "time/TrackStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens in binary mode so that line ends arrive unchanged, since the tests compare whole texts
// exactly. A file that cannot be opened gives an empty string and no error here.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> readBytes(const std::string& path) {
    FileBuffer buffer(path, FileBuffer::Read);
    return buffer.getBytes();
}

class TimelineFiles : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so the pattern must be a writable array
        // and not a pointer to a literal. Each test gets a new directory, which TearDown() removes
        // with its content.
        char pattern[] = "/tmp/trackc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The directory is created first because the tests pass subdirectories that do not exist yet.
    // The ASSERTs mark the test as failed but only leave this helper; the calling test goes on
    // with its next line.
    void compile(const std::string& text, const std::string& directory) {
        TrackContainer container;
        TimelineParser parser;
        ASSERT_TRUE(parser.parse(text, container)) << parser.getError();
        std::filesystem::create_directories(directory);
        TrackStorage storage(directory);
        ASSERT_TRUE(storage.writeIndex(container)) << storage.getError();
    }

    // Returns a value, so it has to use EXPECT_TRUE: the fatal ASSERT macros work only in
    // functions returning void. What the reader prints is captured and dropped, and the capture
    // ends before the check so that a failure message is not swallowed.
    std::string dump(const std::string& directory) {
        TrackContainer container;
        PackedTrackReader reader;
        testing::internal::CaptureStdout();
        const bool read = reader.read(directory, container);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(read) << reader.getError();
        return TimelinePrinter::print(container);
    }

    std::string dir;
};

}  // namespace

TEST(TimelineText, CanonicalTextPrintsBackUnchanged) {
    const std::string sample = readText(SAMPLE_TIMELINE);
    TrackContainer container;
    TimelineParser parser;
    ASSERT_TRUE(parser.parse(sample, container)) << parser.getError();
    EXPECT_EQ(TimelinePrinter::print(container), sample);
}

// The printed form sorts instances by name and keys by row, puts start and stop before the tracks
// and drops comments. Shorthand is spelled out: interpolation 4 becomes "quadratic", a start
// without a target gets "screen", and 2.0 is shortened to 2. The start and stop lines still belong
// to zoom although they follow its track.
TEST(TimelineText, FreeLayoutPrintsCanonically) {
    const std::string text =
        "# the ending\n"
        "instance zoom priority -3   # last in name order\n"
        "track scale\n"
        "      50 hold 2.0\n"
        "\t\t10 4 0.1\n"
        "stop 9\n"
        "start 1\n"
        "\n"
        "instance a priority 0\n";
    TrackContainer container;
    TimelineParser parser;
    ASSERT_TRUE(parser.parse(text, container)) << parser.getError();
    EXPECT_EQ(TimelinePrinter::print(container),
              "instance a priority 0\n"
              "\n"
              "instance zoom priority -3\n"
              "  start 1 screen\n"
              "  stop 9\n"
              "  track scale\n"
              "    10 quadratic 0.1\n"
              "    50 hold 2\n");
}

// Shared by both suites below. In StartStopOrder an empty error means that the text must be
// accepted.
struct ErrorCase {
    const char* text;
    const char* error;
};

class TimelineErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(TimelineErrors, NameTheLine) {
    TrackContainer container;
    TimelineParser parser;
    EXPECT_FALSE(parser.parse(GetParam().text, container));
    EXPECT_EQ(parser.getError(), GetParam().error);
}

// The number cases sit just outside the limits: 2147483648 is one more than the largest 32-bit
// integer, and 4294967296 one more than the last row, 2^32 - 1. For duplicates the message names
// the line of the second appearance. "switch" is refused for kinds 0 and 1, which have the words
// stop and start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineErrors,
    testing::Values(
        ErrorCase{"begin 1\n", "line 1: unknown statement 'begin'"},
        ErrorCase{"start 1\n", "line 1: 'start' before the first instance"},
        ErrorCase{"instance a\n", "line 1: expected: instance <name> priority <number>"},
        ErrorCase{"instance a.b priority 1\n", "line 1: instance name 'a.b' contains a '.'"},
        ErrorCase{"instance a priority 1\ninstance a priority 2\n", "line 2: instance 'a' appears twice"},
        ErrorCase{"instance a priority 2147483648\n", "line 1: priority '2147483648' is not a 32-bit integer"},
        ErrorCase{"instance a priority 0\nstop -1\n", "line 2: row '-1' is not a row number"},
        ErrorCase{"instance a priority 0\nstop 4294967296\n", "line 2: row '4294967296' is not a row number"},
        ErrorCase{"instance a priority 0\nstart 1 fbo extra\n", "line 2: expected: start <row> [<target>]"},
        ErrorCase{"instance a priority 0\nstop 1 fbo\n", "line 2: expected: stop <row>"},
        ErrorCase{"instance a priority 0\nstart 5\nstop 5\n", "line 3: row 5 already has a start/stop keyframe"},
        ErrorCase{"instance a priority 0\nswitch 5 1\n", "line 2: write kinds 0 and 1 as stop and start"},
        ErrorCase{"instance a priority 0\nswitch 5\n", "line 2: expected: switch <row> <kind>"},
        ErrorCase{"instance a priority 0\n0 linear 1\n", "line 2: a value keyframe outside a track"},
        ErrorCase{"instance a priority 0\ntrack x\ntrack x\n", "line 3: track 'x' appears twice in instance 'a'"},
        ErrorCase{"instance a priority 0\ntrack x\n0 smooth 1\n", "line 3: unknown interpolation 'smooth'"},
        ErrorCase{"instance a priority 0\ntrack x\n0 linear 1,5\n", "line 3: value '1,5' is not a number"},
        ErrorCase{"instance a priority 0\ntrack x\n0 linear\n", "line 3: expected: <row> <interpolation> <value>"},
        ErrorCase{"instance a priority 0\ntrack x\n7 hold 1\n7 hold 2\n",
                  "line 4: row 7 already has a keyframe in this track"}));

// The demo refuses these at start-up ("keyframe mismatch"); the check names the line.
class StartStopOrder : public testing::TestWithParam<ErrorCase> {};

// Parsing has to succeed even for the texts that break the order, because only checkStartStop()
// looks at it. The parser's error text is read only when a failure is expected; otherwise two
// empty strings are compared.
TEST_P(StartStopOrder, NamesTheFirstLineThatBreaksIt) {
    TrackContainer container;
    TimelineParser parser;
    ASSERT_TRUE(parser.parse(GetParam().text, container)) << parser.getError();
    EXPECT_EQ(parser.checkStartStop(container), GetParam().error[0] == '\0');
    EXPECT_EQ(GetParam().error[0] == '\0' ? std::string() : parser.getError(), GetParam().error);
}

// An instance may end with an open start, and one without any start or stop keys passes too. In
// the "switch 5 2" case the kind counts as neither start nor stop, so it fails where a stop is
// due.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartStopOrder,
    testing::Values(
        ErrorCase{"instance a priority 0\nstart 1\nstop 9\nstart 20 fb\n", ""},
        ErrorCase{"instance a priority 0\ntrack x\n0 linear 1\n", ""},
        ErrorCase{"instance a priority 0\nstop 4\nstart 8\n",
                  "line 2: instance 'a' needs a start at row 4: its start/stop keyframes go start, stop, start, ... "
                  "in row order"},
        ErrorCase{"instance a priority 0\nstart 1\nstart 9\n",
                  "line 3: instance 'a' needs a stop at row 9: its start/stop keyframes go start, stop, start, ... "
                  "in row order"},
        // Rows count, not the order of the lines.
        ErrorCase{"instance a priority 0\nstart 10\nstop 5\n",
                  "line 3: instance 'a' needs a start at row 5: its start/stop keyframes go start, stop, start, ... "
                  "in row order"},
        ErrorCase{"instance a priority 0\nstart 1\nswitch 5 2\n",
                  "line 3: instance 'a' needs a stop at row 5: its start/stop keyframes go start, stop, start, ... "
                  "in row order"},
        // Of two instances that break it, the earlier line is named.
        ErrorCase{"instance z priority 0\nstop 1\ninstance b priority 1\nstart 1\nstart 2\n",
                  "line 2: instance 'z' needs a start at row 1: its start/stop keyframes go start, stop, start, ... "
                  "in row order"}));

// The first half proves that the packed files lose nothing of the text. The second compiles the
// dumped text into another directory and compares both files byte by byte, so equal input must
// also give equal output, with nothing in it that depends on the run or the directory.
TEST_F(TimelineFiles, TextToBinaryToTextAndBinaryToTextToBinaryAreExact) {
    const std::string sample = readText(SAMPLE_TIMELINE);
    compile(sample, dir + "/first");
    const std::string dumped = dump(dir + "/first");
    EXPECT_EQ(dumped, sample);
    compile(dumped, dir + "/second");
    EXPECT_EQ(readBytes(dir + "/second/index.list"), readBytes(dir + "/first/index.list"));
    EXPECT_EQ(readBytes(dir + "/second/track.data"), readBytes(dir + "/first/track.data"));
}

TEST_F(TimelineFiles, DumpFailsOnMissingOrBadData) {
    TrackContainer container;
    PackedTrackReader reader;
    EXPECT_FALSE(reader.read(dir + "/none", container));
    EXPECT_EQ(reader.getError(), "cannot read '" + dir + "/none/index.list'");

    compile("instance a priority 0\ntrack x\n0 linear 1\n", dir);
    // The index still announces one key for the track while its bytes are gone. The reader prints
    // the detail for the bad block to stdout and keeps only a summary in getError(), which is why
    // both are checked.
    std::filesystem::resize_file(dir + "/track.data", 14);  // cuts the value keyframe
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader.read(dir, container));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("'a.x.track' counts 1 keyframes"), std::string::npos);
    EXPECT_EQ(reader.getError(), "the track data holds bad blocks (see above)");
}

// The container is built by hand because the parser would refuse such a line: "start 3 two words"
// has one word too many. Storage writes the target without complaint, so it is the reader that
// must refuse it, naming both the target and the instance.
TEST_F(TimelineFiles, DumpRefusesTargetsTheTextCannotCarry) {
    TrackContainer container;
    auto set = std::make_unique<TrackSet>("a");
    set->getStartStop().addKeyframe({3, StartKeyframe, "two words", nullptr});
    container.addTrackSet(std::move(set));
    ASSERT_TRUE(TrackStorage(dir).writeIndex(container));
    TrackContainer read;
    PackedTrackReader reader;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader.read(dir, read));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reader.getError(), "target 'two words' of 'a' cannot be written as timeline text");
}
