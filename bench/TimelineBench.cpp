// Reading and saving a timeline with many keys in one track, as an editor
// can make it: the cost should grow with the keys, not with their square.
#include "time/TimelineParser.h"
#include "time/TimelineWriter.h"
#include "time/TrackContainer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string manyKeys(int count) {
    std::string text = "instance glow priority 0\n  track radius\n";
    for (int row = 0; row < count; ++row) text += "    " + std::to_string(row) + " linear 0.5\n";
    return text;
}

void BM_ParseManyKeys(benchmark::State& state) {
    const std::string text = manyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TrackContainer tracks;
        TimelineParser parser;
        benchmark::DoNotOptimize(parser.parse(text, tracks));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseManyKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// One key changed among many: the save that keeps the text.
void BM_SaveOneChangeAmongManyKeys(benchmark::State& state) {
    const std::string text = manyKeys(static_cast<int>(state.range(0)));
    TrackContainer tracks;
    TimelineParser().parse(text, tracks);
    tracks.getTrackSet("glow")->getTrack("radius")->addKeyframe({7, 2.0f, Hold});
    for (auto _ : state) {
        TimelineWriter writer;
        benchmark::DoNotOptimize(writer.merge(text, tracks));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveOneChangeAmongManyKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
