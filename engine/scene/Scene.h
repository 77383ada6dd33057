// Scene: one loaded 3D object: its tree of nodes, its materials, lights and
// cameras, and everything they use. Effects find parts by name, attach shader
// instances, clone subtrees, place or hide nodes, and draw the scene either
// as a tree on the OpenGL matrix stack or batched by mesh from world matrices
// computed by updateTransforms().
//
// The scene owns its nodes, meshes, materials, lights, cameras and node
// animations; the name maps and the mesh groups only point at them.
#pragma once

#include "scene/Matrix4.h"
#include "scene/Vec3.h"

#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Camera;
class DataTexturePool;
class Light;
class Material;
class MeshBuffer;
class NodeAnimation;
class SceneNode;
class ShaderInstance;
class ViewVolume;

class Scene {
public:
    Scene();
    ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Takes the node; files it by name (a later node of a name wins) and makes
    // it a root when it has no parent.
    SceneNode* addNode(std::unique_ptr<SceneNode> node);
    // The first material or light of a name stays; a camera replaces.
    void addMaterial(const std::string& name, Material* material);
    void addLight(const std::string& name, Light* light);
    void addCamera(const std::string& name, Camera* camera);

    // Ownership of the parts the nodes and maps point at.
    MeshBuffer* own(std::unique_ptr<MeshBuffer> mesh);
    Material* own(std::unique_ptr<Material> material);
    Light* own(std::unique_ptr<Light> light);
    Camera* own(std::unique_ptr<Camera> camera);
    NodeAnimation* own(std::unique_ptr<NodeAnimation> animation);

    SceneNode* getNode(const std::string& name) const;
    Material* getMaterial(const std::string& name) const;
    Camera* getCamera(const std::string& name) const;
    Light* getLight(const std::string& name) const;

    const std::vector<std::unique_ptr<SceneNode>>& getNodes() const { return nodes; }
    const std::vector<SceneNode*>& getRoots() const { return roots; }
    const std::map<std::string, Light*>& getLights() const { return lights; }

    void setNodeShader(const std::string& name, ShaderInstance* instance);
    void setShaderForMaterial(const Material* material, ShaderInstance* instance);
    void setShaderForAll(ShaderInstance* instance);
    void setTimeSource(const std::string& name, const float* time);

    // Copies node and its subtree under new names (name, then name + "_c" + i
    // for child i, recursively) and adds the copies to the scene.
    SceneNode* cloneSubtree(const SceneNode& node, const std::string& name, SceneNode* parent);

    // Every material's texture becomes the pool's texture of its texture name.
    void bindTextures(const DataTexturePool& texturePool);

    void computeBounds();
    const Vec3& getBoundsMin() const { return boundsMin; }
    const Vec3& getBoundsMax() const { return boundsMax; }

    void buildMeshGroups();
    const std::vector<std::pair<MeshBuffer*, std::vector<SceneNode*>>>& getMeshGroups() const { return meshGroups; }

    // The lights in name order with the GL light each gets: GL_LIGHT0 to
    // GL_LIGHT3. Every further light prints "Too many light sources".
    std::vector<std::pair<Light*, GLenum>> numberLights() const;
    void enableLights();
    void disableLights();

    void updateTransforms(float time);
    // With culling on, drawByMesh skips the nodes whose meshes lie wholly
    // outside the view of OpenGL's current matrices. Only for scenes whose
    // programs put every vertex where the node's matrix does (no program
    // that moves or scales vertices).
    void setCullsOutsideView(bool culls) { cullsOutsideView = culls; }
    void drawByMesh();
    void drawTree(float time, int mode);

private:
    static bool outsideView(const ViewVolume& view, const SceneNode& node);

    std::vector<std::unique_ptr<SceneNode>> nodes;
    std::map<std::string, SceneNode*> nodesByName;
    std::vector<SceneNode*> roots;
    std::map<std::string, Camera*> cameras;
    std::map<std::string, Material*> materials;
    std::map<std::string, Light*> lights;
    Matrix4 baseMatrix;
    // In the order each mesh first appears in the node list.
    std::vector<std::pair<MeshBuffer*, std::vector<SceneNode*>>> meshGroups;
    Vec3 boundsMin;
    Vec3 boundsMax;
    std::vector<GLenum> enabledLights;
    bool cullsOutsideView = false;

    std::vector<std::unique_ptr<MeshBuffer>> ownedMeshes;
    std::vector<std::unique_ptr<Material>> ownedMaterials;
    std::vector<std::unique_ptr<Light>> ownedLights;
    std::vector<std::unique_ptr<Camera>> ownedCameras;
    std::vector<std::unique_ptr<NodeAnimation>> ownedAnimations;
};
