// SceneAssembler: builds the ObjectData of one 3D object step by step:
// textures by file name, materials, meshes from MeshBuilders, the node tree,
// cameras, directional lights and keyframe tracks. Ids are handed out in
// order from 1, so the same calls always give the same file; node id 0 is
// the parent of the roots.
#pragma once

#include "forge/objects/MeshBuilder.h"
#include "scene/ObjectData.h"

#include <map>
#include <string>
#include <vector>

class SceneAssembler {
public:
    static constexpr int32_t root = 0;

    // The record id of a texture file, added on first use.
    int32_t texture(const std::string& file);
    // A material with the ambient colour a fraction of the diffuse one; with
    // a texture file when one is named.
    int32_t material(const std::string& name, const Vec3& diffuse, const std::string& textureFile = "",
                     float ambient = 0.6f);
    int32_t mesh(const MeshBuilder& builder, const std::string& name);

    int32_t meshNode(const std::string& name, int32_t meshId, int32_t materialId, int32_t parent = root,
                     const Matrix4& local = Matrix4());
    int32_t camera(const std::string& name, const Matrix4& matrix);
    // A directional light shining from the direction towardLight points to.
    void light(const std::string& name, const Vec3& colour, const Vec3& towardLight);
    void track(TrackRecord::Kind kind, int32_t targetId, std::vector<KeyRecord> keys);

    const ObjectData& data() const { return object; }
    int triangleCount() const { return triangles; }

private:
    int32_t addNode(NodeRecord node);

    ObjectData object;
    std::map<std::string, int32_t> textureIds;
    int32_t nextNodeId = 1;
    int triangles = 0;
};
