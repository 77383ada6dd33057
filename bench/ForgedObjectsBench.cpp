// Loading the production's three forged objects ("arena", "droid",
// "master_droid") the way the objects stage does, short of the GPU upload.
#include "forge/objects/ObjectCatalog.h"
#include "render/MeshBuffer.h"
#include "scene/MeshExpansion.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void BM_LoadForgedObjects(benchmark::State& state) {
    // The files are written before the timed loop, so building and saving the objects is not part
    // of the result.
    const std::vector<std::string> names = {"arena", "droid", "master_droid"};
    for (const std::string& name : names) {
        ObjectFileWriter writer;
        if (!writer.save(ObjectCatalog::find(name)->build().data(), "bench_" + name + ".obj")) {
            state.SkipWithError(writer.getError().c_str());
            return;
        }
    }
    for (auto _ : state) {
        // One iteration loads all the named objects, so the reported time is for the set.
        for (const std::string& name : names) {
            ObjectFile file("bench_" + name + ".obj");
            // Stands in for the GPU upload, so no GL context is needed; DoNotOptimize keeps the
            // expanded vertices from counting as unused.
            file.setMeshUpload(
                [](MeshBuffer&, const ExpandedMesh& vertices) { benchmark::DoNotOptimize(vertices.floats.data()); });
            // The scene is destroyed at the end of each pass, so freeing it is timed too.
            std::unique_ptr<Scene> scene = file.load();
            if (!scene) {
                state.SkipWithError(file.getError().c_str());
                return;
            }
            benchmark::DoNotOptimize(scene.get());
        }
    }
    // std::remove only returns an error for a missing file, so an object without a .kf file does
    // no harm.
    for (const std::string& name : names) {
        std::remove(("bench_" + name + ".obj").c_str());
        std::remove(("bench_" + name + ".obj.kf").c_str());
    }
}
BENCHMARK(BM_LoadForgedObjects)->Unit(benchmark::kMillisecond);

}  // namespace
