// ObjectConverter: a checked assimp scene (SceneCheck) as ObjectData: the
// meshes, materials, lights, cameras, the node tree and the keyframe tracks.
//
// - Mesh i (triangles only) is mesh record i + 1 with one position, normal
//   and texture coordinate per vertex, every index tuple (k, k, k).
// - Every node keeps its name, its place in the tree and its transform; the
//   root gets the settings' scale and up-axis turn above its own. A uniform
//   scale at the top of the tree (a model in centimetres, --scale) is moved
//   into the positions and translations below it, because the scene graph's
//   bounds, by which views fit an object, leave scale out. A node with
//   one mesh is a mesh node; a node with several gets one child mesh node per
//   mesh, named node + "_" + mesh.
// - Cameras and lights are also written as camera and light records with
//   their place in the world at time 0; the engine keeps them outside the tree.
// - The first animation becomes the ".kf" tracks (KeyframeConverter).
#pragma once

#include "AnimationSampler.h"
#include "ImportSettings.h"
#include "LeftOut.h"
#include "PictureFile.h"

#include "scene/ObjectData.h"

#include <assimp/scene.h>

#include <utility>
#include <string>
#include <vector>

class ObjectConverter {
public:
    // Lights the scene graph switches on (GL_LIGHT0 to GL_LIGHT3).
    static constexpr unsigned maxLights = 4;

    ObjectConverter(const aiScene& scene, const ImportSettings& settings, LeftOut& leftOut);

    // False with getError() saying why.
    bool convert(ObjectData& data);
    const std::string& getError() const { return error; }
    const std::vector<PictureFile>& getPictures() const { return pictures; }
    const std::vector<std::string>& getOutsidePictures() const { return outsidePictures; }

    static int32_t meshId(unsigned meshIndex) { return int32_t(meshIndex) + 1; }
    static bool onlyTriangles(const aiMesh& mesh);
    // The matrix's scale when it is the same along every axis and positive; otherwise 1.
    static float uniformScale(const aiMatrix4x4& m);
    // The uniform scale taken from the top of the tree into the positions below it.
    float getBakedScale() const { return bakedScale; }
    // A camera's own frame (looking along -z, up +y) inside its node.
    static aiMatrix4x4 cameraFrame(const aiCamera& camera);

private:
    void convertMeshes(ObjectData& data);
    bool keepMesh(const aiMesh& mesh, const std::string& name);
    MeshRecord mesh(const aiMesh& source, unsigned index);
    void convertLights(ObjectData& data);
    void convertTree(ObjectData& data);
    void addNode(ObjectData& data, const aiNode& node, int32_t parentId, const aiMatrix4x4& matrix);
    bool needsTopNode() const;
    void chooseBakedScale();
    // A transform below the top node, with its translation in the scaled units.
    aiMatrix4x4 belowTop(const aiMatrix4x4& m) const;
    void addCameras(ObjectData& data);
    void addLightNodes(ObjectData& data);
    bool addTracks(ObjectData& data);
    aiMatrix4x4 worldAtStart(const aiNode* node) const;

    const aiScene& scene;
    const ImportSettings& settings;
    LeftOut& leftOut;
    AnimationSampler sampler;
    std::vector<bool> meshKept;
    std::vector<const aiLight*> keptLights;
    // In id order, so the tracks come out in the order of the tree.
    std::vector<std::pair<const aiNode*, int32_t>> nodeIds;
    std::vector<std::pair<const aiCamera*, int32_t>> cameraIds;
    int32_t nextNodeId = 1;
    float bakedScale = 1;
    std::vector<PictureFile> pictures;
    std::vector<std::string> outsidePictures;
    std::string error;
};
