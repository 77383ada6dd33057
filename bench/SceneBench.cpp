// Loading a large 3D object and updating the transforms of a large scene.
#include "AllocationCounter.h"
#include "render/MeshBuffer.h"
#include "scene/MeshExpansion.h"
#include "scene/NodeAnimation.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A grid of cells x cells quads (two triangles each) with positions, normals
// and texture coordinates, in one mesh under one node.
ObjectData gridObject(int cells) {
    MeshRecord mesh;
    mesh.id = 1;
    mesh.name = "Grid";
    const int side = cells + 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            mesh.positions.insert(mesh.positions.end(), {float(x), float(y), 0});
            mesh.normals.insert(mesh.normals.end(), {0, 0, 1});
            mesh.texcoords.insert(mesh.texcoords.end(), {float(x) / cells, float(y) / cells});
        }
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const int a = y * side + x, b = a + 1, c = a + side + 1, d = a + side;
            for (int v : {a, b, c, a, c, d}) mesh.indices.insert(mesh.indices.end(), {v, v, v});
        }
    }
    ObjectFileWriter::fitBounds(mesh);
    ObjectData data;
    data.meshes.push_back(mesh);
    data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Grid", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1});
    return data;
}

void BM_LoadObject(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const std::string path = "bench_grid.obj";
    ObjectFileWriter writer;
    if (!writer.save(gridObject(cells), path)) {
        state.SkipWithError(writer.getError().c_str());
        return;
    }
    size_t allocated = 0;
    for (auto _ : state) {
        ObjectFile file(path);
        // No display here: the vertices stop short of the GPU upload.
        file.setMeshUpload(
            [](MeshBuffer&, const ExpandedMesh& vertices) { benchmark::DoNotOptimize(vertices.floats.data()); });
        const size_t before = allocationCount();
        std::unique_ptr<Scene> scene = file.load();
        allocated = allocationCount() - before;
        benchmark::DoNotOptimize(scene.get());
    }
    std::remove(path.c_str());
    state.counters["triangles"] = 2.0 * cells * cells;
    state.counters["allocations"] = static_cast<double>(allocated);
}
// 224 x 224 cells = 100,352 triangles; the small size shows the allocation count does not grow.
BENCHMARK(BM_LoadObject)->Arg(224)->Arg(16)->Unit(benchmark::kMillisecond);

// 40 roots, each with a chain of 49 descendants: 2,000 nodes; every other
// node spins, every fifth is animated.
void BM_UpdateTransforms(benchmark::State& state) {
    Scene scene;
    NodeAnimation* animation = scene.own(std::make_unique<NodeAnimation>());
    for (uint32_t k = 0; k < 10; ++k) {
        animation->setPositionKey(k * 1000, {float(k), 0, 0});
        animation->setRotationKey(k * 1000, {0, 10.0f * k, 0});
    }
    int count = 0;
    for (int r = 0; r < 40; ++r) {
        SceneNode* parent = nullptr;
        for (int d = 0; d < 50; ++d, ++count) {
            auto node = std::make_unique<SceneNode>();
            node->setParent(parent);
            node->setLocalMatrix(Matrix4::rotationY(0.1) * Matrix4());
            if (count % 2) node->setSpin(0, 1, 0, 30);
            if (count % 5 == 0) node->setAnimation(animation);
            SceneNode* added = scene.addNode(std::move(node));
            if (parent) parent->addChild(added);
            parent = added;
        }
    }
    float time = 0;
    for (auto _ : state) {
        scene.updateTransforms(time);
        time += 0.016f;
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_node"] = benchmark::Counter(double(count) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace
