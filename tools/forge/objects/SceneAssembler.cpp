/*
 * Fills one object's record lists and hands back ids by which later calls refer to earlier ones:
 * materials to textures, nodes to meshes, materials and parents, tracks to their targets. Each
 * kind of record has its own count from 1, so a mesh and a node may have the same number. Ids are
 * not checked here, so a caller must pass on those it was given.
 */
#include "forge/objects/SceneAssembler.h"

#include "forge/objects/VecMath.h"

#include <utility>

int32_t SceneAssembler::texture(const std::string& file) {
    const auto found = textureIds.find(file);
    if (found != textureIds.end()) return found->second;
    const int32_t id = static_cast<int32_t>(object.textures.size()) + 1;
    // The record's name is the file name up to its last dot, or the whole of it when there is
    // none: "arena_tank.png" gives "arena_tank".
    object.textures.push_back({id, file.substr(0, file.rfind('.')), file});
    textureIds.emplace(file, id);
    return id;
}

int32_t SceneAssembler::material(const std::string& name, const Vec3& diffuse, const std::string& textureFile,
                                 float ambient) {
    MaterialRecord record;
    record.id = static_cast<int32_t>(object.materials.size()) + 1;
    record.name = name;
    record.ambient = {diffuse.x * ambient, diffuse.y * ambient, diffuse.z * ambient, 1};
    record.diffuse = {diffuse.x, diffuse.y, diffuse.z, 1};
    // -1 marks a material without a texture. Materials naming the same file share one texture
    // record.
    record.textureId = textureFile.empty() ? -1 : texture(textureFile);
    object.materials.push_back(record);
    return record.id;
}

int32_t SceneAssembler::mesh(const MeshBuilder& builder, const std::string& name) {
    const int32_t id = static_cast<int32_t>(object.meshes.size()) + 1;
    // The record is a copy, so corners added to the builder afterwards do not reach this mesh.
    object.meshes.push_back(builder.record(id, name));
    triangles += builder.triangleCount();
    return id;
}

int32_t SceneAssembler::addNode(NodeRecord node) {
    // The single place where node ids are given: mesh, camera and light nodes share this sequence,
    // and any id already in the record is replaced.
    node.id = nextNodeId++;
    object.nodes.push_back(std::move(node));
    return object.nodes.back().id;
}

int32_t SceneAssembler::meshNode(const std::string& name, int32_t meshId, int32_t materialId, int32_t parent,
                                 const Matrix4& local) {
    NodeRecord node;
    node.type = NodeRecord::Mesh;
    node.reference = meshId;
    node.parentId = parent;
    node.name = name;
    std::copy(local.data(), local.data() + 16, node.matrix.begin());
    node.materialId = materialId;
    return addNode(std::move(node));
}

int32_t SceneAssembler::camera(const std::string& name, const Matrix4& matrix) {
    NodeRecord node;
    node.type = NodeRecord::Camera;
    node.reference = 0;
    node.parentId = 0;
    node.name = name;
    std::copy(matrix.data(), matrix.data() + 16, node.matrix.begin());
    node.materialId = 0;
    return addNode(std::move(node));
}

void SceneAssembler::light(const std::string& name, const Vec3& colour, const Vec3& towardLight) {
    const int32_t id = static_cast<int32_t>(object.lights.size()) + 1;
    object.lights.push_back({id, 0, colour});
    // The scene shines a light along the third column of its matrix turned
    // by -90 degrees about x: (m8, m9, m10) becomes (m8, m10, -m9).
    const Vec3 d = normalised(towardLight);
    NodeRecord node;
    node.type = NodeRecord::Light;
    node.reference = id;
    node.parentId = 0;
    node.name = name;
    // The inverse of the turn described above: with m9 = -z and m10 = y, (m8, m10, -m9) gives back
    // (x, y, z). A light from straight above, (0, 1, 0), is stored as (0, 0, 1).
    node.matrix[8] = d.x;
    node.matrix[9] = -d.z;
    node.matrix[10] = d.y;
    node.materialId = 0;
    addNode(std::move(node));
}

void SceneAssembler::track(TrackRecord::Kind kind, int32_t targetId, std::vector<KeyRecord> keys) {
    object.tracks.push_back({kind, targetId, std::move(keys)});
}
