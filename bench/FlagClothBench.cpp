// The processor side of a waving flag's frame: pushing the 64 x 64 cloth by
// the three noise fields and renewing its face normals (the buffer write is
// a copy of the result). FlagEffect does this twice a frame.
#include "flags/FlagGrid.h"
#include "flags/FlagWaves.h"

#include "render/PolygonMesh.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FlagClothUpdate(benchmark::State& state) {
    FlagGrid grid(1.0f, 0.5f, 64, 64);
    PolygonMesh mesh;
    grid.fill(mesh, FlagGrid::Picture::UpperLeft960x540);
    FlagWaves waves;
    std::vector<float> shape(3 * static_cast<size_t>(mesh.getVertexCount()));
    float wave = 0.0f;
    for (auto _ : state) {
        waves.displace(grid, wave, mesh.vertexData(), shape.data());
        mesh.computeFaceNormals(shape.data());
        benchmark::DoNotOptimize(shape.data());
        wave += 0.3f;
    }
}
BENCHMARK(BM_FlagClothUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
