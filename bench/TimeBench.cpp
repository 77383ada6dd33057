// Benchmarks of the per-frame time work: sampling a value track, the
// scheduling pass and the music spectrum.
#include "../tests/support/SineSong.h"
#include "AllocationCounter.h"
#include "core/Effect.h"
#include "time/SoundData.h"
#include "time/SpectrumAnalyzer.h"
#include "time/TrackContainer.h"
#include "time/TrackInterpolate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int rowRate = 20;
constexpr uint32_t keyCount = 1000;
constexpr uint32_t keySpacing = 10;  // rows
constexpr size_t sampleCount = 4096;

// Demo times spread over the whole track, in random order so neither search
// profits from the branch predictor more than a real frame would.
std::vector<uint32_t> sampleTimes() {
    std::mt19937 random(1234);
    const uint32_t lastMs = keyCount * keySpacing * 1000 / rowRate;
    std::uniform_int_distribution<uint32_t> time(0, lastMs);
    std::vector<uint32_t> times(sampleCount);
    for (uint32_t& t : times) t = time(random);
    return times;
}

// Thread CPU time: the machines are shared, so wall time would count other
// processes' work.
double cpuNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// getValue on 1,000 keyframes against a plain binary search for the same keys
// in a sorted array, on the same times, timed in alternating batches. The
// argument is the number of interpolation kinds the keyframes cycle through:
// 5 (all, the easing kinds call cos) or 1 (Linear only).
void GetValueVsBinarySearch(benchmark::State& state) {
    const auto kinds = static_cast<uint32_t>(state.range(0));
    TrackInterpolate track("alpha");
    track.setRowRate(rowRate);
    std::vector<uint32_t> rows;
    std::vector<float> values;
    for (uint32_t i = 0; i < keyCount; ++i) {
        track.addKeyframe({i * keySpacing, static_cast<float>(i % 17), i % kinds});
        rows.push_back(i * keySpacing);
        values.push_back(static_cast<float>(i % 17));
    }
    const std::vector<uint32_t> times = sampleTimes();
    double trackNs = 0, searchNs = 0;
    size_t samples = 0, allocations = 0;
    for (auto _ : state) {
        const size_t allocationsBefore = allocationCount();
        double start = cpuNanoseconds();
        for (uint32_t t : times) benchmark::DoNotOptimize(track.getValue(t));
        trackNs += cpuNanoseconds() - start;
        allocations += allocationCount() - allocationsBefore;

        start = cpuNanoseconds();
        for (uint32_t t : times) {
            const uint32_t row = t * static_cast<uint32_t>(rowRate) / 1000u;
            const auto next = std::upper_bound(rows.begin(), rows.end(), row);
            benchmark::DoNotOptimize(values[static_cast<size_t>(std::max<std::ptrdiff_t>(next - rows.begin(), 1) - 1)]);
        }
        searchNs += cpuNanoseconds() - start;
        samples += times.size();
    }
    state.counters["getValue_ns"] = trackNs / static_cast<double>(samples);
    state.counters["search_ns"] = searchNs / static_cast<double>(samples);
    state.counters["ratio"] = trackNs / searchNs;
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(GetValueVsBinarySearch)->Arg(5)->Arg(1);

class NullEffect : public Effect {
public:
    void draw(int32_t, int32_t) override {}
};

// 200 instances with 50 start/stop keys each (25 intervals of 10 rows, 20
// rows apart, shifted per instance), one schedule pass per frame.
void Schedule(benchmark::State& state) {
    constexpr int instances = 200;
    constexpr uint32_t keys = 50;
    std::vector<std::unique_ptr<NullEffect>> effects;
    TrackContainer container;
    for (int i = 0; i < instances; ++i) {
        effects.push_back(std::make_unique<NullEffect>());
        auto set = std::make_unique<TrackSet>("fx" + std::to_string(1000 + i));
        auto startStop = std::make_unique<TrackStartStop>(i % 7);
        for (uint32_t k = 0; k < keys; ++k) {
            const uint32_t row = static_cast<uint32_t>(i) + (k / 2) * 20 + (k % 2) * 10;
            startStop->addKeyframe({row, k % 2 == 0 ? StartKeyframe : StopKeyframe, "screen", nullptr});
        }
        set->setStartStop(std::move(startStop));
        set->setEffect(effects.back().get());
        container.addTrackSet(std::move(set));
    }
    container.orderByPriority();
    const uint32_t lastRow = 200 + 25 * 20;
    uint32_t row = 0;
    for (uint32_t warm = 0; warm < lastRow; ++warm) container.schedule(warm * 50, warm, 50);
    const size_t allocationsBefore = allocationCount();
    for (auto _ : state) {
        container.schedule(row * 50, row, 50);
        row = row + 1 == lastRow ? 0 : row + 1;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocationCount() - allocationsBefore),
                                                            benchmark::Counter::kAvgIterations);
    state.counters["active_avg"] = static_cast<double>(container.getActive().size());
}
BENCHMARK(Schedule);

// The spectrum of 1,024 values (a 2,048-point transform) of a decoded song.
void Spectrum1024(benchmark::State& state) {
    const std::string path = std::filesystem::temp_directory_path() / "timebench-sine.wav";
    if (!sine_song::write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16)) {
        state.SkipWithError("cannot write the test song");
        return;
    }
    SoundData sound;
    sound.loadFile(path);
    std::filesystem::remove(path);
    SpectrumAnalyzer analyzer;
    std::vector<float> out(1024);
    uint64_t frame = 4096;
    const size_t allocationsBefore = allocationCount();
    for (auto _ : state) {
        analyzer.analyze(sound, frame, 0, 1024, out.data());
        benchmark::DoNotOptimize(out.data());
        frame = frame + 735 < sound.getFrames() ? frame + 735 : 4096;  // one 60 Hz frame further
    }
    state.counters["allocs"] = static_cast<double>(allocationCount() - allocationsBefore);
}
BENCHMARK(Spectrum1024)->Unit(benchmark::kMicrosecond);

}  // namespace
