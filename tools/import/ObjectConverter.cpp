/*
 * Builds an ObjectData from an assimp scene in one fixed sequence. The scale to bake is chosen
 * first, because mesh positions, node matrices and tracks all use it. Meshes come before the tree,
 * which refers only to the ones kept, and lights come before the light nodes that point at them.
 * Node ids are handed out from one counter, to the tree first, then to cameras and lights, and the
 * tracks look them up in the lists filled on the way. Nothing resets that counter or those lists,
 * so each scene needs a converter of its own.
 */
#include "ObjectConverter.h"

#include "EngineMatrix.h"
#include "KeyframeConverter.h"
#include "MaterialConverter.h"

#include "scene/ObjectFileWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty name takes the fallback, so an unnamed mesh at index 2 is called "mesh2".
std::string nameOr(const aiString& name, const std::string& fallback) {
    return name.length ? std::string(name.C_Str()) : fallback;
}

// A vector too short to divide by, 1e-12 or less, becomes the fallback, which callers give as a
// unit vector.
aiVector3D normalised(const aiVector3D& v, const aiVector3D& fallback) {
    const float length = v.Length();
    return length > 1e-12f ? v / length : fallback;
}

// A frame whose z axis is direction, translated to position.
aiMatrix4x4 frameAlong(const aiVector3D& direction, const aiVector3D& position) {
    const aiVector3D z = normalised(direction, {0, 0, 1});
    // The helper must not run along z, or the cross product vanishes. For z = (0, 1, 0) the x axis
    // is taken: x becomes (0, 0, 1) and y becomes (1, 0, 0), still a right-handed frame.
    const aiVector3D helper = std::abs(z.y) < 0.9f ? aiVector3D(0, 1, 0) : aiVector3D(1, 0, 0);
    const aiVector3D x = normalised(helper ^ z, {1, 0, 0});
    const aiVector3D y = z ^ x;
    return aiMatrix4x4(x.x, y.x, z.x, position.x, x.y, y.y, z.y, position.y, x.z, y.z, z.z, position.z, 0, 0, 0, 1);
}

}  // namespace

// Only the first animation is sampled. Without one the sampler holds a null pointer, which
// addTracks tests for before it reads the morph channels.
ObjectConverter::ObjectConverter(const aiScene& scene, const ImportSettings& settings, LeftOut& leftOut)
    : scene(scene), settings(settings), leftOut(leftOut),
      sampler(scene.mNumAnimations ? scene.mAnimations[0] : nullptr) {}

bool ObjectConverter::convert(ObjectData& data) {
    chooseBakedScale();
    convertMeshes(data);
    MaterialConverter materials(scene, settings, leftOut);
    if (!materials.convert(data)) {
        error = materials.getError();
        return false;
    }
    pictures = materials.getPictures();
    outsidePictures = materials.getOutsidePictures();
    convertLights(data);
    convertTree(data);
    addCameras(data);
    addLightNodes(data);
    if (!addTracks(data)) return false;
    // The finished data goes through the writer's own check, so what the writer would refuse
    // already fails here with its message.
    ObjectFileWriter writer;
    if (!writer.check(data)) {
        error = writer.getError();
        return false;
    }
    return true;
}

// Triangulated polygons carry a flag beside the kind: only the kinds count.
bool ObjectConverter::onlyTriangles(const aiMesh& mesh) {
    constexpr unsigned kinds = aiPrimitiveType_POINT | aiPrimitiveType_LINE | aiPrimitiveType_TRIANGLE |
                               aiPrimitiveType_POLYGON;
    // The masked bits must equal the triangle bit alone, so a mesh mixing triangles with lines
    // fails too.
    return (mesh.mPrimitiveTypes & kinds) == aiPrimitiveType_TRIANGLE;
}

// Decides whether a mesh is converted at all. A wrong primitive or an empty mesh drops it whole;
// skins, morph targets, colours and further texture coordinate sets are only reported, and the
// mesh stays.
bool ObjectConverter::keepMesh(const aiMesh& mesh, const std::string& name) {
    const std::string what = "mesh '" + name + "'";
    if (!onlyTriangles(mesh) || mesh.mNumVertices == 0 || mesh.mNumFaces == 0) {
        leftOut.add("lines, points and other primitives that are not triangles", what);
        return false;
    }
    // The primitive flags are not enough: mesh() reads exactly three indices from every face, so
    // each face is counted here.
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        if (mesh.mFaces[f].mNumIndices != 3) {
            leftOut.add("lines, points and other primitives that are not triangles", what);
            return false;
        }
    }
    if (mesh.mNumBones) leftOut.add("skins (the meshes keep their rest pose)", what);
    if (mesh.mNumAnimMeshes) leftOut.add("morph targets", what);
    if (mesh.mColors[0]) leftOut.add("vertex colours", what);
    if (mesh.mTextureCoords[1]) leftOut.add("texture coordinate sets after the first", what);
    return true;
}

MeshRecord ObjectConverter::mesh(const aiMesh& source, unsigned index) {
    MeshRecord record;
    record.id = meshId(index);
    record.name = nameOr(source.mName, "mesh" + std::to_string(index));
    const unsigned count = source.mNumVertices;
    for (unsigned v = 0; v < count; ++v) {
        // The baked scale goes into the positions only. A uniform positive scale does not turn a
        // normal, so normals are copied as they are.
        const aiVector3D p = source.mVertices[v] * bakedScale;
        record.positions.insert(record.positions.end(), {p.x, p.y, p.z});
    }
    // Slots fill from 0 up in the order positions, normals, texture coordinates.
    int32_t tupleSize = 1;
    if (source.mNormals) {
        for (unsigned v = 0; v < count; ++v) {
            record.normals.insert(record.normals.end(), {source.mNormals[v].x, source.mNormals[v].y,
                                                         source.mNormals[v].z});
        }
        // The offset is the slot number before the increase. With normals and texture coordinates
        // the offsets are 1 and 2 and the tuple size 3; with texture coordinates alone their
        // offset is 1 and the size 2.
        record.normalOffset = tupleSize++;
    }
    if (source.mTextureCoords[0]) {
        for (unsigned v = 0; v < count; ++v) {
            record.texcoords.insert(record.texcoords.end(),
                                    {source.mTextureCoords[0][v].x, source.mTextureCoords[0][v].y});
        }
        record.texcoordOffset = tupleSize++;
    }
    record.indices.reserve(size_t(source.mNumFaces) * 3 * tupleSize);
    for (unsigned f = 0; f < source.mNumFaces; ++f) {
        // Inserts the same index tupleSize times: vertex 7 with three slots gives 7, 7, 7. This
        // works because every array has one entry per source vertex.
        for (unsigned k = 0; k < 3; ++k) record.indices.insert(record.indices.end(), tupleSize, int32_t(source.mFaces[f].mIndices[k]));
    }
    ObjectFileWriter::fitBounds(record);
    return record;
}

void ObjectConverter::convertMeshes(ObjectData& data) {
    // Indexed by the scene's mesh number, as addNode looks meshes up that way. Ids follow that
    // number too, so when mesh 1 of three is dropped the records have ids 1 and 3.
    meshKept.assign(scene.mNumMeshes, false);
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        const aiMesh& source = *scene.mMeshes[i];
        if (!keepMesh(source, nameOr(source.mName, "mesh" + std::to_string(i)))) continue;
        meshKept[i] = true;
        data.meshes.push_back(mesh(source, i));
    }
}

void ObjectConverter::convertLights(ObjectData& data) {
    for (unsigned i = 0; i < scene.mNumLights; ++i) {
        const aiLight& light = *scene.mLights[i];
        const std::string name = nameOr(light.mName, "light" + std::to_string(i));
        if (keptLights.size() == maxLights) {
            leftOut.add("lights beyond the " + std::to_string(maxLights) + " the scene graph switches on",
                        "light '" + name + "'");
            continue;
        }
        // Pushed before the record is made, so the size is the light's id, counted from 1.
        // addLightNodes arrives at the same id as its index plus 1.
        keptLights.push_back(&light);
        // Lights given in physical units (glTF's intensity) come far above 1:
        // keep the hue, at full strength at most.
        aiColor3D colour = light.mColorDiffuse;
        const float strongest = std::max({colour.r, colour.g, colour.b});
        // Dividing by the strongest channel keeps the ratios: (8, 4, 2) becomes (1, 0.5, 0.25).
        // Colours already within 1 are left alone.
        if (strongest > 1) colour = colour * (1 / strongest);
        data.lights.push_back({int32_t(keptLights.size()), int32_t(light.mType), {colour.r, colour.g, colour.b}});
    }
}

// The tolerance is relative to the x scale, so 0.01 and 100 are judged alike: at 100 the axes may
// differ by about 0.001. A scale of (1, 1, 2) gives 1, and so does a zero or negative one, which
// keeps the result above zero for the division in convertTree.
float ObjectConverter::uniformScale(const aiMatrix4x4& m) {
    aiVector3D scale;
    aiQuaternion turn;
    aiVector3D position;
    m.Decompose(scale, turn, position);
    const float tolerance = 1e-5f * std::abs(scale.x);
    const bool uniform = std::abs(scale.y - scale.x) <= tolerance && std::abs(scale.z - scale.x) <= tolerance;
    return uniform && scale.x > 0 ? scale.x : 1;
}

// An animated root replaces its transform with its keys: the settings'
// scale and turn then go on a node of their own above it.
bool ObjectConverter::needsTopNode() const {
    return !settings.rootTransform().IsIdentity() && sampler.channel(*scene.mRootNode);
}

// When the root is animated its own transform is replaced by keys, so its scale cannot be baked.
// Then only the settings' scale counts, or the value stays 1 if the settings change nothing.
// Otherwise both combine: 2 from the settings and 0.5 on the root bake to 1.
void ObjectConverter::chooseBakedScale() {
    const aiMatrix4x4 root = settings.rootTransform();
    if (!needsTopNode() && sampler.channel(*scene.mRootNode)) return;
    bakedScale = uniformScale(needsTopNode() ? root : root * scene.mRootNode->mTransformation);
}

// Moving a uniform scale down through a node changes only its translation, the fourth column;
// rotation and the node's own scale stay. With 0.01 baked, a translation of (200, 0, 0) becomes
// (2, 0, 0).
aiMatrix4x4 ObjectConverter::belowTop(const aiMatrix4x4& m) const {
    aiMatrix4x4 result = m;
    result.a4 *= bakedScale;
    result.b4 *= bakedScale;
    result.c4 *= bakedScale;
    return result;
}

void ObjectConverter::convertTree(ObjectData& data) {
    const aiMatrix4x4 root = settings.rootTransform();
    aiMatrix4x4 unscale;
    // Multiplied on the right, this takes the baked scale out of the top matrix without touching
    // its translation. The scaled positions and translations below then land where the unscaled
    // ones did.
    aiMatrix4x4::Scaling(aiVector3D(1 / bakedScale), unscale);
    if (!needsTopNode()) {
        addNode(data, *scene.mRootNode, -1, root * scene.mRootNode->mTransformation * unscale);
        return;
    }
    // The extra node takes its id before the tree does and is not entered in nodeIds, so it gets
    // no track and stays still above the animated root.
    const int32_t id = nextNodeId++;
    data.nodes.push_back({id, NodeRecord::Empty, 0, -1, "import_root", EngineMatrix::from(root * unscale), -1});
    addNode(data, *scene.mRootNode, id, belowTop(scene.mRootNode->mTransformation));
}

// Writes a node before its children, so a parent's id exists when a child needs it. The children's
// matrices are taken through belowTop, while the caller supplies the matrix for this one.
void ObjectConverter::addNode(ObjectData& data, const aiNode& node, int32_t parentId, const aiMatrix4x4& matrix) {
    const int32_t id = nextNodeId++;
    nodeIds.emplace_back(&node, id);
    const std::string name = nameOr(node.mName, "node" + std::to_string(id));
    std::vector<unsigned> meshes;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        if (meshKept[node.mMeshes[i]]) meshes.push_back(node.mMeshes[i]);
    }
    NodeRecord record{id, NodeRecord::Empty, 0, parentId, name, EngineMatrix::from(matrix), -1};
    // Kept meshes are what counts: a node with two meshes, one of them dropped, is a plain mesh
    // node, and one with none left stays Empty but keeps its place for its children.
    if (meshes.size() == 1) {
        record.type = NodeRecord::Mesh;
        record.reference = meshId(meshes[0]);
        record.materialId = MaterialConverter::materialId(scene.mMeshes[meshes[0]]->mMaterialIndex);
    }
    data.nodes.push_back(record);
    // Each mesh gets a child with an identity matrix, so it moves with the node. These children
    // are not in nodeIds, because the node above them carries the track.
    for (size_t i = 0; meshes.size() > 1 && i < meshes.size(); ++i) {
        const aiMesh& mesh = *scene.mMeshes[meshes[i]];
        data.nodes.push_back({nextNodeId++, NodeRecord::Mesh, meshId(meshes[i]), id,
                              name + "_" + nameOr(mesh.mName, std::to_string(i)), EngineMatrix::from(aiMatrix4x4()),
                              MaterialConverter::materialId(mesh.mMaterialIndex)});
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        addNode(data, *node.mChildren[i], id, belowTop(node.mChildren[i]->mTransformation));
    }
}

aiMatrix4x4 ObjectConverter::worldAtStart(const aiNode* node) const {
    const aiMatrix4x4 root = settings.rootTransform();
    // A camera or light whose name matches no node arrives here as null and is placed by the
    // settings' transform alone.
    return node ? root * sampler.world(*node, 0) : root;
}

aiMatrix4x4 ObjectConverter::cameraFrame(const aiCamera& camera) {
    const aiVector3D back = -normalised(camera.mLookAt, {0, 0, -1});
    const aiVector3D up = normalised(camera.mUp, {0, 1, 0});
    // For a view along -z with up +y, back is (0, 0, 1), x is (1, 0, 0) and y is (0, 1, 0), the
    // identity. y is built again from back and x, so an up vector that leans towards the view
    // still gives a square frame.
    aiVector3D x = normalised(up ^ back, {1, 0, 0});
    // An up vector along the view: any x across it will do.
    if ((up ^ back).Length() < 1e-6f) x = normalised(frameAlong(back, {}) * aiVector3D(1, 0, 0), {1, 0, 0});
    const aiVector3D y = back ^ x;
    const aiVector3D p = camera.mPosition;
    return aiMatrix4x4(x.x, y.x, back.x, p.x, x.y, y.y, back.y, p.y, x.z, y.z, back.z, p.z, 0, 0, 0, 1);
}

void ObjectConverter::addCameras(ObjectData& data) {
    for (unsigned i = 0; i < scene.mNumCameras; ++i) {
        const aiCamera& camera = *scene.mCameras[i];
        const aiNode* node = scene.mRootNode->FindNode(camera.mName);
        const aiMatrix4x4 world = EngineMatrix::rigid(worldAtStart(node) * cameraFrame(camera));
        const int32_t id = nextNodeId++;
        cameraIds.emplace_back(&camera, id);
        // Parent 0 matches no node, since ids start at 1.
        data.nodes.push_back({id, NodeRecord::Camera, 0, 0, nameOr(camera.mName, "camera" + std::to_string(i)),
                              EngineMatrix::from(world), 0});
    }
}

// The scene graph lights along the third column of a light's matrix turned
// a quarter about x, (m8, m10, -m9), pointing towards the light: the column
// is that direction turned back.
void ObjectConverter::addLightNodes(ObjectData& data) {
    for (size_t i = 0; i < keptLights.size(); ++i) {
        const aiLight& light = *keptLights[i];
        const aiNode* node = scene.mRootNode->FindNode(light.mName);
        const aiMatrix4x4 world = worldAtStart(node);
        const aiVector3D position = world * light.mPosition;
        // For a light that is neither directional nor a spot, the direction is the one from the
        // world's origin to its position. One lying at the origin has none and falls back to
        // straight up.
        aiVector3D towards = position;
        if (light.mType == aiLightSource_DIRECTIONAL || light.mType == aiLightSource_SPOT) {
            towards = -(EngineMatrix::rotation(world) * light.mDirection);
        }
        towards = normalised(towards, {0, 1, 0});
        // A light from straight above, (0, 1, 0), gives the column (0, 0, 1), and (m8, m10, -m9)
        // turns that back into (0, 1, 0).
        const aiVector3D column{towards.x, -towards.z, towards.y};
        data.nodes.push_back({nextNodeId++, NodeRecord::Light, int32_t(i + 1), 0,
                              nameOr(light.mName, "light" + std::to_string(i)),
                              EngineMatrix::from(frameAlong(column, position)), 0});
    }
}

bool ObjectConverter::addTracks(ObjectData& data) {
    if (scene.mNumAnimations > 1) {
        for (unsigned i = 1; i < scene.mNumAnimations; ++i) {
            leftOut.add("animations after the first",
                        "'" + nameOr(scene.mAnimations[i]->mName, "animation" + std::to_string(i)) + "'");
        }
    }
    KeyframeConverter keyframes(sampler, settings, bakedScale, leftOut);
    // The first track that fails ends the conversion with the converter's message.
    for (const auto& [node, id] : nodeIds) {
        if (!keyframes.addNodeTrack(*node, id, data)) {
            error = keyframes.getError();
            return false;
        }
    }
    for (const auto& [camera, id] : cameraIds) {
        if (!keyframes.addCameraTrack(*camera, scene.mRootNode->FindNode(camera->mName), id, data)) {
            error = keyframes.getError();
            return false;
        }
    }
    if (sampler.getAnimation()) {
        for (unsigned i = 0; i < sampler.getAnimation()->mNumMorphMeshChannels; ++i) {
            leftOut.add("morph targets", "animation channel " + std::to_string(i));
        }
    }
    return true;
}
