/*
 * Moves frames between two threads as pointers into one fixed set of buffers: acquire and submit
 * run on the caller's side, run on the writer's. One mutex guards both deques, while the pixels
 * are touched outside it by whichever thread holds the pointer. Closing down has a fixed order:
 * the queue drains, the thread is joined, then the sink is completed.
 */
#include "capture/FrameWriter.h"

#include <algorithm>

FrameWriter::FrameWriter(std::unique_ptr<FrameSink> sink, int width, int height, int bufferCount)
    : sink(std::move(sink)), width(width), height(height) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // At least one buffer, or acquire would wait forever; the vector is not resized again, so the
    // pointers into it stay valid.
    buffers.resize(static_cast<size_t>(std::max(bufferCount, 1)), Frame(bytes));
    for (Frame& frame : buffers) freeFrames.push_back(&frame);
    thread = std::thread(&FrameWriter::run, this);
}

FrameWriter::~FrameWriter() { finish(); }

FrameWriter::Frame* FrameWriter::acquire() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !freeFrames.empty(); });
    Frame* frame = freeFrames.front();
    freeFrames.pop_front();
    return frame;
}

void FrameWriter::submit(Frame* frame) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued.push_back(frame);
    }
    changed.notify_all();
}

void FrameWriter::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queued.empty(); });
        // Stopping alone does not end the loop: frames queued before finish are still stored.
        if (queued.empty()) return;
        Frame* frame = queued.front();
        queued.pop_front();
        lock.unlock();
        store(*frame);
        lock.lock();
        freeFrames.push_back(frame);
        changed.notify_all();
    }
}

// After a failure the queue still drains, so the drawing thread never waits
// for a buffer that would not come back.
void FrameWriter::store(Frame& frame) {
    if (failure) return;
    turnUpright(frame);
    if (sink->write(frame.data())) {
        ++writtenCount;
    } else {
        error = sink->getError();
        failure = true;
    }
}

void FrameWriter::turnUpright(Frame& frame) const {
    const size_t row = static_cast<size_t>(width) * 3;
    // With height 5, rows 0 and 4 swap, then 1 and 3; row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(frame.begin() + static_cast<std::ptrdiff_t>(top * row),
                         frame.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         frame.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

bool FrameWriter::finish() {
    if (finished) return !failure;
    finished = true;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
    // The sink is completed even after a failed frame, but the first error is kept.
    if (!sink->finish() && !failure) {
        error = sink->getError();
        failure = true;
    }
    return !failure;
}
