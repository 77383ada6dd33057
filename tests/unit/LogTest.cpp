/*
 * Sends log lines through a replaced sink, the real console and nested captures, and compares the
 * exact text and stream that arrive. A streamed Log object delivers its pieces as one text with a
 * newline added, while Log::text passes its text on unchanged. The sink is shared state, so a test
 * that replaces it has to put the previous one back.
 */
#include "core/Log.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A console stand-in that records what arrives and how often it is flushed.
class RecordingBuffer : public std::stringbuf {
public:
    int flushes = 0;

protected:
    // A stream flush ends up here, so the counter shows what the recorded text alone cannot.
    int sync() override {
        ++flushes;
        return 0;
    }
};

// Puts a recording buffer under std::cout and std::cerr for one test of the
// console sink, the one place that writes to them.
class ConsoleRecorder {
public:
    // Members are built in declaration order, so both buffers exist before rdbuf installs them.
    ConsoleRecorder() : savedOut(std::cout.rdbuf(&out)), savedErr(std::cerr.rdbuf(&err)) {}
    // The streams outlive this object and must not keep pointers to its buffers.
    ~ConsoleRecorder() {
        std::cout.rdbuf(savedOut);
        std::cerr.rdbuf(savedErr);
    }
    RecordingBuffer out;
    RecordingBuffer err;

private:
    std::streambuf* savedOut;
    std::streambuf* savedErr;
};

}  // namespace

TEST(Log, ALineWrittenInPiecesReachesTheSinkWholeWithItsLineEnd) {
    std::vector<std::pair<Log::Stream, std::string>> received;
    Log::Sink previous = Log::setSink([&received](Log::Stream stream, const std::string& text) {
        received.emplace_back(stream, text);
    });
    Log() << "Loading '" << "a.track" << "' (" << 3 << ") " << 0.5f;
    Log() << "";
    Log(Log::Error) << "Param type : " << "x";
    Log::text("Matrix {\n}\n\n");
    // An empty text never reaches the sink, unlike the empty streamed line above, which arrives as
    // a bare newline.
    Log::text("");
    Log::setSink(std::move(previous));

    const std::vector<std::pair<Log::Stream, std::string>> expected = {
        {Log::Output, "Loading 'a.track' (3) 0.5\n"},
        {Log::Output, "\n"},
        {Log::Error, "Param type : x\n"},
        {Log::Output, "Matrix {\n}\n\n"},
    };
    EXPECT_EQ(received, expected);
}

TEST(Log, TheConsoleGetsEachLineOnItsOwnStreamFlushed) {
    ConsoleRecorder console;
    Log() << "[Loading Shaders]";
    EXPECT_EQ(console.out.str(), "[Loading Shaders]\n");
    EXPECT_GE(console.out.flushes, 1);
    Log(Log::Error) << "Error : Parameter type is not supported!";
    Log::text("a\nb\n");
    EXPECT_EQ(console.out.str(), "[Loading Shaders]\na\nb\n");
    EXPECT_EQ(console.err.str(), "Error : Parameter type is not supported!\n");
    EXPECT_GE(console.out.flushes, 2);
}

TEST(Log, ACaptureTakesTheLinesWhileItLivesAndPutsThePreviousSinkBack) {
    CaptureLog outer;
    Log() << "before";
    {
        CaptureLog inner;
        Log() << "inside";
        Log(Log::Error) << "inside error";
        EXPECT_EQ(inner.text(), "inside\n");
        EXPECT_EQ(inner.errorText(), "inside error\n");
    }
    Log() << "after";
    EXPECT_EQ(outer.text(), "before\nafter\n");
    EXPECT_EQ(outer.errorText(), "");
}
