// ObjectData: the contents of a 3D object file and its ".kf" companion as
// plain records, exactly as stored. The parser fills it from bytes, the
// writer turns it into bytes, and ObjectFile builds a Scene from it; none of
// this needs OpenGL.
#pragma once

#include "scene/Vec3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MeshRecord {
    int32_t id = 0;
    std::string name;
    // Slot of each attribute's index inside an index tuple (0, 1 or 2).
    int32_t vertexOffset = 0;
    int32_t normalOffset = 1;
    int32_t texcoordOffset = 2;
    Vec3 boundsMin;
    Vec3 boundsMax;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per normal
    std::vector<float> texcoords;  // u, v per texture coordinate
    std::vector<int32_t> indices;  // one tuple per polygon vertex

    bool operator==(const MeshRecord&) const = default;
};

struct TextureRecord {
    int32_t id = 0;
    std::string name;
    std::string file;  // the texture's alias in the texture pool

    bool operator==(const TextureRecord&) const = default;
};

struct MaterialRecord {
    int32_t id = 0;
    std::string name;
    std::array<float, 4> ambient{};  // the fourth value is stored but unused
    std::array<float, 4> diffuse{};
    int32_t textureId = -1;  // an id that names no texture means none

    bool operator==(const MaterialRecord&) const = default;
};

struct LightRecord {
    int32_t id = 0;
    int32_t type = 0;
    Vec3 colour{1, 1, 1};

    bool operator==(const LightRecord&) const = default;
};

struct NodeRecord {
    enum Type { Empty = 0, Mesh = 1, Camera = 2, Light = 3 };

    int32_t id = 0;
    int32_t type = Empty;
    // Mesh id of a mesh node, light id of a light node; the first spare int
    // of a camera node.
    int32_t reference = 0;
    // Parent node id of empty and mesh nodes; the second spare int of camera
    // and light nodes.
    int32_t parentId = -1;
    std::string name;
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Material id of a mesh node; the trailing spare int of camera and light
    // nodes.
    int32_t materialId = -1;

    bool operator==(const NodeRecord&) const = default;
};

struct KeyRecord {
    float time = 0;  // only the whole part counts when loading
    Vec3 position;
    Vec3 rotation;  // degrees

    bool operator==(const KeyRecord&) const = default;
};

struct TrackRecord {
    enum Kind { Node = 0, MeshNode = 1, Camera = 2, Light = 3 };

    int32_t kind = Node;
    int32_t targetId = 0;  // node id, camera node id or light record id
    std::vector<KeyRecord> keys;

    bool operator==(const TrackRecord&) const = default;
};

struct ObjectData {
    std::vector<MeshRecord> meshes;
    std::vector<TextureRecord> textures;
    std::vector<MaterialRecord> materials;
    std::vector<LightRecord> lights;
    std::vector<NodeRecord> nodes;
    // The ".kf" companion: its leading int, kept as it was, and its tracks.
    int32_t keyframeHeader = 0;
    std::vector<TrackRecord> tracks;

    bool operator==(const ObjectData&) const = default;
};
