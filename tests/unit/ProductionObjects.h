// Small stand-ins for the production's three scene objects ("arena",
// "droid", "master_droid"): each carries the node and material names the
// shader cache and the effects look up, on one shared box mesh, written with
// the object writer and read back through the engine's reader without OpenGL.
#pragma once

#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Which optional parts the arena has.
struct ArenaParts {
    bool balloon = true;
    bool display = true;
    bool wireCube = true;
    int bars = 10;
};

class ObjectBuilder {
public:
    ObjectBuilder() {
        MeshRecord box;
        box.id = 1;
        box.name = "Box";
        box.positions = {-1, 0, -1, 1, 0, -1, 1, 2, 1};
        box.indices = {0, 1, 2};
        ObjectFileWriter::fitBounds(box);
        data.meshes.push_back(box);
    }

    // A material without texture; returns its id.
    int material(const std::string& name) {
        const int id = static_cast<int>(data.materials.size()) + 1;
        data.materials.push_back({id, name, {1, 1, 1, 1}, {1, 1, 1, 1}, -1});
        return id;
    }

    // A mesh node; returns its id for children.
    int node(const std::string& name, int parent = -1, int materialId = -1) {
        const int id = static_cast<int>(data.nodes.size()) + 1;
        data.nodes.push_back({id, NodeRecord::Mesh, 1, parent, name, identity, materialId});
        return id;
    }

    ObjectData data;

private:
    static constexpr std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline ObjectData arenaObject(const ArenaParts& parts = {}) {
    ObjectBuilder arena;
    arena.node("Stand", -1, arena.material("Paint"));
    arena.node("Floor", -1, arena.material("Concrete"));
    const int led = arena.material("Led");
    const int hover = arena.node("Hoverscreen");
    arena.node("Screen", hover, led);
    for (const char* name : {"Banner", "TankBody", "TankTurret", "TankBarrel", "TankBody2", "TankTurret2",
                             "TankBarrel2", "TribuneBottomLeft", "TribuneBottomRight", "TribuneMiddleLeft",
                             "TribuneMiddleRight", "TribuneTopLeft", "TribuneTopRight", "VolumMeterL1",
                             "VolumMeterL2", "VolumMeterR1", "VolumMeterR2"})
        arena.node(name);
    const int tracks = arena.material("TankTracks");
    arena.node("Track", -1, tracks);
    arena.node("Shield", -1, arena.material("ShieldSurface"));
    arena.node("Wheel1", -1, arena.material("Wheel"));
    arena.node("Torso", -1, arena.material("TorsoFrontSurface"));
    const int tyre = arena.material("Tyre");
    arena.node("Tyre1", -1, tyre);
    const int balloon = parts.balloon ? arena.node("Ballong") : -1;
    if (parts.balloon) arena.node("Gondola", balloon);
    if (parts.display) arena.node("Display", balloon, led);
    if (parts.wireCube) arena.node("WireEdge", arena.node("WireRoboCube"), tyre);
    const int meters = arena.node("Volumeters");
    for (int n = 0; n < parts.bars; ++n) arena.node("V" + std::to_string(n), meters, n == 3 ? tracks : -1);
    return arena.data;
}

inline ObjectData droidObject() {
    ObjectBuilder droid;
    const int root = droid.node("Droid", -1, droid.material("Hull"));
    droid.node("Visor", root, droid.material("RedGlow"));
    return droid.data;
}

inline ObjectData masterDroidObject() {
    ObjectBuilder master;
    master.node("Body", -1, master.material("Hull"));
    master.node("GlowingParts", master.node("Head"));
    return master.data;
}

// Writes the object into the directory and reads it back; meshes stay in memory.
inline std::unique_ptr<Scene> loadObject(const ObjectData& data, const ScratchDirectory& directory,
                                         const std::string& name) {
    const std::string path = (directory / name).string();
    ObjectFileWriter writer;
    EXPECT_TRUE(writer.save(data, path)) << writer.getError();
    ObjectFile file(path);
    file.setMeshUpload([](MeshBuffer&, const ExpandedMesh&) {});
    CaptureLog quiet;
    std::unique_ptr<Scene> scene = file.load();
    EXPECT_TRUE(scene) << file.getError();
    return scene;
}
