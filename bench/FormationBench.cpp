// The droid formations' frame: placing 224 clones (morph, bob, matrices) on
// the processor, and the whole draw with its 224 batched mesh draws on the
// GL tests' window (run under Xvfb; skipped without a display).
#include "droids/FormationEffect.h"

#include "GLTestContext.h"
#include "core/VKNDemosys.h"
#include "resources/DataObjectPool.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "script/ParameterGroup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

// A droid of about 300 triangles: a fan-shaped body with a head child.
ObjectData droidObject() {
    MeshRecord mesh;
    mesh.id = 1;
    mesh.name = "Hull";
    const int segments = 150;
    // Vertex 0 is the fan's centre, at the origin; the ring around it lies at height 1.
    mesh.positions = {0, 0, 0};
    // The inclusive bound gives 151 ring vertices, the last in the same place as the first. The
    // final triangle (0, 150, 151) can then close the fan without wrapping its index.
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / segments;
        mesh.positions.insert(mesh.positions.end(), {std::cos(a), 1.0f, std::sin(a)});
    }
    for (int i = 1; i <= segments; ++i) mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
    ObjectFileWriter::fitBounds(mesh);
    ObjectData data;
    data.meshes.push_back(mesh);
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Droid", identity, -1});
    // Both nodes use the same mesh, so its 150 triangles are drawn twice per droid.
    data.nodes.push_back({2, NodeRecord::Mesh, 1, 1, "Head", identity, -1});
    return data;
}

// The object pool with the droid, and the effect made as the demo system makes it.
struct Parade {
    // Members are destroyed in reverse order, so the effect goes before the parameters and the
    // object pool it was set up with. Keep formations last.
    DataObjectPool objects;
    ParameterGroup parameters{"formations"};
    FormationEffect formations;

    bool load(benchmark::State& state, bool upload) {
        const std::string path = "bench_droid.obj";
        ObjectFileWriter writer;
        if (!writer.save(droidObject(), path)) {
            state.SkipWithError(writer.getError().c_str());
            return false;
        }
        ObjectFile file(path);
        // An empty upload function lets the object load without a GL context, which the placement
        // benchmark does not open.
        if (!upload) file.setMeshUpload([](MeshBuffer&, const ExpandedMesh&) {});
        std::unique_ptr<Scene> scene = file.load();
        // Removing the file before the check cleans it up after a failed load as well.
        std::remove(path.c_str());
        if (!scene) {
            state.SkipWithError(file.getError().c_str());
            return false;
        }
        objects.add("droid", std::move(scene));
        // The global pointer is set only around the effect's setup. It is cleared afterwards so
        // that it does not outlive this pool, which belongs to a local Parade in each benchmark.
        VKNDemosys::objectPool = &objects;
        parameters.set("class", "FormationEffect");
        parameters.set("droid", "droid");
        formations.setParameterGroup(&parameters);
        formations.declareTracks();
        formations.init();
        VKNDemosys::objectPool = nullptr;
        return formations.getDroids().size() == 224;
    }
};

void BM_FormationPlaceDroids(benchmark::State& state) {
    Parade parade;
    if (!parade.load(state, false)) return;
    int32_t time = 0;
    for (auto _ : state) {
        // Time moves on by 16 ms per iteration, so successive calls place the droids for different
        // moments instead of repeating one.
        parade.formations.placeDroids(time, 16);
        time += 16;
    }
}
BENCHMARK(BM_FormationPlaceDroids)->Unit(benchmark::kMicrosecond);

void BM_FormationDraw(benchmark::State& state) {
    if (!GLTestContext::open()) {
        state.SkipWithError(("no GL window: " + GLTestContext::error()).c_str());
        return;
    }
    {
        // The inner block destroys the parade, and with it the meshes uploaded for it, while the
        // GL context is still open.
        Parade parade;
        if (parade.load(state, true)) {
            int32_t time = 0;
            for (auto _ : state) {
                // Each draw starts from the identity matrix, whatever the previous one left
                // behind.
                glLoadIdentity();
                parade.formations.draw(time, 16);
                time += 16;
                state.PauseTiming();
                // Waits for the issued commands to finish, so that work from one frame does not
                // pile up and slow a later one. The clock is paused meanwhile, so the result
                // covers the time spent in draw() and not this wait.
                glFinish();
                state.ResumeTiming();
            }
        }
    }
    GLTestContext::close();
}
BENCHMARK(BM_FormationDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
