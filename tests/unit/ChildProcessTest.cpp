#include "../support/ScratchDirectory.h"
#include "capture/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(ChildProcess, FindsProgramsOnThePath) {
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent:/usr/bin:/bin", 1);
    EXPECT_EQ(ChildProcess::findProgram("sh"), "/usr/bin/sh");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(ChildProcess::findProgram("/bin/sh"), "/bin/sh");
    EXPECT_EQ(ChildProcess::findProgram("no-such-program-halvane"), "");
    EXPECT_EQ(ChildProcess::findProgram("/etc/passwd"), "");  // not executable
    EXPECT_EQ(ChildProcess::findProgram("/usr/bin"), "");     // a directory
}

// The arguments reach the program exactly, without a shell in between.
TEST(ChildProcess, FeedsTheProgramsInputAndReportsItsExitCode) {
    ScratchDirectory dir;
    const std::string out = (dir / "out; echo broken").string();
    ChildProcess copy;
    ASSERT_TRUE(copy.start("/usr/bin/dd", {"dd", "status=none", "of=" + out}));
    const std::string text = "frame bytes\n";
    ASSERT_TRUE(copy.write(text.data(), text.size()));
    ASSERT_TRUE(copy.write(text.data(), text.size()));
    EXPECT_EQ(copy.finish(), 0);
    EXPECT_EQ(ScratchDirectory::read(out), text + text);

    ChildProcess failing;
    ASSERT_TRUE(failing.start("/bin/sh", {"sh", "-c", "exit 3"}));
    EXPECT_EQ(failing.finish(), 3);
}

// A program that stops reading makes writes fail instead of killing this
// process with SIGPIPE.
TEST(ChildProcess, AProgramThatStopsReadingFailsTheWrite) {
    ChildProcess quitter;
    ASSERT_TRUE(quitter.start("/usr/bin/head", {"head", "-c", "10"}));
    const std::vector<char> block(1 << 20, 'x');
    bool written = true;
    for (int i = 0; i < 64 && written; ++i) written = quitter.write(block.data(), block.size());
    EXPECT_FALSE(written);
    EXPECT_FALSE(quitter.getError().empty());
    EXPECT_EQ(quitter.finish(), 0);
}

// Threads the program starts later take the lowered priority as well.
TEST(ChildProcess, LowersThePriorityOfTheProgramAndWhatItStarts) {
    ScratchDirectory dir;
    const std::string out = (dir / "niceness").string();
    ChildProcess program;
    ASSERT_TRUE(program.start("/bin/sh", {"sh", "-c", "cat > /dev/null; nice > " + out}));
    const int before = getpriority(PRIO_PROCESS, 0);
    program.lowerPriority(5);
    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(std::stoi(ScratchDirectory::read(out)), before + 5);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before) << "this process keeps its own";
}

TEST(ChildProcess, AMissingProgramDoesNotStart) {
    ChildProcess missing;
    EXPECT_FALSE(missing.start("/nonexistent/ffmpeg", {"ffmpeg"}));
    EXPECT_NE(missing.getError().find("/nonexistent/ffmpeg"), std::string::npos);
    EXPECT_EQ(missing.finish(), -1);
}

// A program that writes much to its standard error before it reads its
// input does not stall the writer: both pipes are served at once. Only the
// last lines are kept.
TEST(ChildProcess, ServesTheProgramsStandardErrorWhileWriting) {
    ChildProcess talker;
    ASSERT_TRUE(talker.start("/bin/sh", {"sh", "-c", "seq 1 200000 >&2; cat >/dev/null; echo done >&2"}));
    const std::vector<char> block(1 << 20, 'x');
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(talker.write(block.data(), block.size()));
    EXPECT_EQ(talker.finish(), 0);
    ASSERT_EQ(talker.lastLines().size(), ChildProcess::keptLines);
    EXPECT_EQ(talker.lastLines().front(), "199994");
    EXPECT_EQ(talker.lastLines().back(), "done");
}
