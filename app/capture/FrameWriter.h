// FrameWriter: hands captured frames to a FrameSink on a thread of its own,
// so encoding overlaps with drawing the next frames. A few frame buffers go
// round between the two threads: the drawing thread takes a free one, fills
// it and queues it; the writer stores it and frees it again. When all
// buffers are queued the drawing thread waits, so memory stays bounded.
#pragma once

#include "capture/FrameSink.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
public:
    using Frame = std::vector<uint8_t>;

    FrameWriter(std::unique_ptr<FrameSink> sink, int width, int height, int bufferCount = 3);
    ~FrameWriter();

    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // A free buffer of width x height RGB pixels, rows bottom first as
    // OpenGL reads them; waits while every buffer is queued.
    Frame* acquire();
    // Queues a buffer from acquire for writing.
    void submit(Frame* frame);

    // Frames the sink has stored so far.
    uint32_t written() const { return writtenCount; }
    // True once the sink failed; later frames are dropped.
    bool failed() const { return failure; }
    // Stores what is queued, stops the thread and completes the sink. False
    // when a frame or the completion failed; the reason is in getError.
    bool finish();
    const std::string& getError() const { return error; }
    // The sink's lines about its failure (after finish).
    const std::vector<std::string>& getDetails() const { return sink->getDetails(); }

private:
    void run();
    void store(Frame& frame);
    void turnUpright(Frame& frame) const;

    std::unique_ptr<FrameSink> sink;
    int width;
    int height;
    std::vector<Frame> buffers;
    std::deque<Frame*> freeFrames;
    std::deque<Frame*> queued;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool finished = false;
    std::atomic<uint32_t> writtenCount{0};
    std::atomic<bool> failure{false};
    std::string error;
    std::thread thread;
};
