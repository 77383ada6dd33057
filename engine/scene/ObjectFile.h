// ObjectFile: loads a 3D object file and its optional ".kf" companion into a
// Scene: mesh buffers, materials, lights, cameras, the node tree and the node
// animations.
//
// The bytes are parsed first (ObjectFileParser, no OpenGL); only then are the
// parts built. Inconsistent parts are skipped with a line on standard output
// (a mesh without attributes or with an index outside its arrays, a parent
// link that would close a loop); data that ends early fails the load.
#pragma once

#include "scene/ObjectData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class Camera;
class Light;
class Material;
class MeshBuffer;
class ParameterGroup;
class Scene;
class SceneNode;
struct ExpandedMesh;

class ObjectFile {
public:
    // Hands a built mesh its vertices; the default uploads them to a static
    // vertex buffer, which needs an OpenGL context.
    using MeshUpload = std::function<void(MeshBuffer& mesh, const ExpandedMesh& vertices)>;

    explicit ObjectFile(const std::string& path);
    ~ObjectFile();

    void setVerbose(bool flag) { verbose = flag; }
    // The script's "graphics" section: every texture file of the object that
    // has no entry there gets "file, GL_TEXTURE_2D, GEN_MIPMAP", so the
    // graphics stage loads it under the file name. Without it, nothing is added.
    void setGraphicsSection(ParameterGroup* section) { graphics = section; }
    void setMeshUpload(MeshUpload upload) { meshUpload = std::move(upload); }

    // The scene, or none with getError() saying why.
    std::unique_ptr<Scene> load();
    bool isLoaded() const { return loaded; }
    const std::string& getError() const { return error; }

private:
    bool fail(const std::string& text);
    void buildMeshes(const ObjectData& data);
    void registerTextures(const ObjectData& data);
    void buildMaterials(const ObjectData& data);
    void buildLights(const ObjectData& data);
    void buildNode(const NodeRecord& record);
    void buildMeshNode(const NodeRecord& record);
    void buildCamera(const NodeRecord& record);
    void nameLight(const NodeRecord& record);
    void linkTree();
    bool readKeyframes();
    void attachTrack(const TrackRecord& track);

    std::string path;
    std::unique_ptr<Scene> scene;
    bool loaded = false;
    std::string error;
    bool verbose = false;
    ParameterGroup* graphics = nullptr;
    MeshUpload meshUpload;

    std::map<int32_t, MeshBuffer*> meshes;
    std::map<uint32_t, std::unique_ptr<SceneNode>> pendingNodes;
    std::map<uint32_t, SceneNode*> nodes;
    std::map<int32_t, std::string> textures;
    std::map<int32_t, Material*> materials;
    std::map<uint32_t, Camera*> cameras;
    std::map<int32_t, Light*> lights;
};
