// Storing captured frames: one 1280x720 frame of demo-like content (smooth
// gradients with a little grain and a few hard edges) as a PNG picture. The
// capture's writer thread stores frames while the renderer draws the next
// ones; at about 100 ms of CPU per frame the PNG encoder, not the software
// renderer, sets the pace of a frame-directory capture. (Other compression
// levels and forced row filters gain at most a quarter.)
#include "capture/PngFrameSink.h"

#include "../tests/support/ScratchDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int width = 1280;
constexpr int height = 720;

std::vector<uint8_t> demoLikeFrame() {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 29) - 4;
            const bool band = (y / 90 + x / 160) % 5 == 0;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(band ? 240 : 60 + y / 4 + grain);
            p[1] = static_cast<uint8_t>(band ? 200 : 20 + x / 8 + grain);
            p[2] = static_cast<uint8_t>(band ? 40 : 120 + grain);
        }
    }
    return pixels;
}

void BM_PngFrame(benchmark::State& state) {
    ScratchDirectory dir;
    const std::vector<uint8_t> frame = demoLikeFrame();
    PngFrameSink sink(dir.path().string(), width, height);
    for (auto _ : state) {
        if (!sink.write(frame.data())) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_PngFrame)->Unit(benchmark::kMillisecond);

}  // namespace
