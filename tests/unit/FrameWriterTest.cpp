#include "capture/FrameWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// Keeps copies of the frames it is given; fails from a chosen frame on.
struct RecordingSink : FrameSink {
    struct Log {
        std::mutex mutex;
        std::vector<std::vector<uint8_t>> frames;
        bool finished = false;
    };

    RecordingSink(Log& log, size_t frameBytes, int failAt, bool finishFails)
        : log(log), frameBytes(frameBytes), failAt(failAt), finishFails(finishFails) {}

    bool write(const uint8_t* pixels) override {
        std::lock_guard<std::mutex> lock(log.mutex);
        if (static_cast<int>(log.frames.size()) == failAt) {
            error = "disk full";
            return false;
        }
        log.frames.emplace_back(pixels, pixels + frameBytes);
        return true;
    }
    bool finish() override {
        log.finished = true;
        if (finishFails) error = "encoder failed";
        return !finishFails;
    }

    Log& log;
    size_t frameBytes;
    int failAt;
    bool finishFails;
};

constexpr int width = 2;
constexpr int height = 3;

// Frame n as OpenGL reads it: rows bottom first, row r's bytes all n * 10 + r.
void fillBottomUp(FrameWriter::Frame& frame, int n) {
    for (int r = 0; r < height; ++r) {
        for (int b = 0; b < width * 3; ++b) frame[static_cast<size_t>(r * width * 3 + b)] = static_cast<uint8_t>(n * 10 + r);
    }
}

void submitFrames(FrameWriter& writer, int count) {
    for (int n = 0; n < count; ++n) {
        FrameWriter::Frame* frame = writer.acquire();
        fillBottomUp(*frame, n);
        writer.submit(frame);
    }
}

}  // namespace

TEST(FrameWriter, StoresEveryFrameInOrderTopRowFirst) {
    RecordingSink::Log log;
    FrameWriter writer(std::make_unique<RecordingSink>(log, width * height * 3, -1, false), width, height, 2);
    submitFrames(writer, 25);  // many more frames than buffers
    ASSERT_TRUE(writer.finish());
    EXPECT_TRUE(log.finished);
    EXPECT_EQ(writer.written(), 25u);
    ASSERT_EQ(log.frames.size(), 25u);
    for (int n = 0; n < 25; ++n) {
        for (int row = 0; row < height; ++row) {
            // The top row is the last one OpenGL read.
            EXPECT_EQ(log.frames[n][static_cast<size_t>(row * width * 3)], n * 10 + (height - 1 - row)) << n;
        }
    }
}

// After a failed frame the queue still drains, so the drawing side never
// waits for a buffer forever, and the failure is what finish reports.
TEST(FrameWriter, AFailedFrameStopsStoringWithoutBlockingTheDrawingSide) {
    RecordingSink::Log log;
    FrameWriter writer(std::make_unique<RecordingSink>(log, width * height * 3, 4, false), width, height, 2);
    submitFrames(writer, 30);
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.written(), 4u);
    EXPECT_EQ(log.frames.size(), 4u);
    EXPECT_EQ(writer.getError(), "disk full");
    EXPECT_FALSE(writer.finish());  // a second finish changes nothing
}

TEST(FrameWriter, AnOutputThatCannotBeCompletedIsAFailure) {
    RecordingSink::Log log;
    FrameWriter writer(std::make_unique<RecordingSink>(log, width * height * 3, -1, true), width, height);
    submitFrames(writer, 3);
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(writer.written(), 3u);
    EXPECT_EQ(writer.getError(), "encoder failed");
}
