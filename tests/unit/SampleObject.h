// A small object that uses every record type: two meshes, a texture, two
// materials, a light, a tree of nodes with a camera and a light node, and
// tracks for a node, the camera and the light.
#pragma once

#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"

inline std::array<float, 16> translationMatrix(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

inline ObjectData sampleObject() {
    ObjectData data;
    MeshRecord tri;
    tri.id = 10;
    tri.name = "Tri";
    tri.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    tri.normals = {0, 0, 1};
    tri.texcoords = {0, 0, 1, 1};
    tri.indices = {0, 0, 0, 1, 0, 1, 2, 0, 0};
    ObjectFileWriter::fitBounds(tri);
    data.meshes.push_back(tri);

    MeshRecord quad;
    quad.id = 11;
    quad.name = "Quad";
    quad.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    quad.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(quad);
    data.meshes.push_back(quad);

    data.textures.push_back({5, "Paint", "hull.png"});
    data.materials.push_back({1, "Steel", {0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, 5});
    data.materials.push_back({2, "Glass", {0, 0, 0, 0}, {1, 1, 1, 0.5f}, 99});
    data.lights.push_back({7, 1, {1, 0.5f, 0.25f}});

    data.nodes.push_back({1, NodeRecord::Empty, 0, -1, "Root", translationMatrix(1, 2, 3), -1});
    data.nodes.push_back({2, NodeRecord::Mesh, 10, 1, "Body", translationMatrix(0, 1, 0), 1});
    data.nodes.push_back({3, NodeRecord::Mesh, 11, 2, "Hatch", translationMatrix(0, 0, 1), 2});
    data.nodes.push_back({4, NodeRecord::Camera, 0, 0, "Cam", translationMatrix(0, 0, 10), 0});
    data.nodes.push_back({5, NodeRecord::Light, 7, 0, "Sun", translationMatrix(0, 5, 0), 0});

    data.keyframeHeader = 3;
    data.tracks.push_back({TrackRecord::MeshNode, 2, {{0, {0, 0, 0}, {0, 0, 0}}, {1, {10, 0, 0}, {90, 0, 0}}}});
    data.tracks.push_back({TrackRecord::Camera, 4, {{0, {0, 0, 10}, {0, 0, 0}}}});
    data.tracks.push_back({TrackRecord::Light, 7, {{0, {1, 1, 1}, {0, 45, 0}}}});
    return data;
}
