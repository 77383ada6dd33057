/*
 * Keeps the parts of a loaded object in owning lists and finds them through maps of plain
 * pointers. drawTree walks down from the roots and computes matrices on the way, while drawByMesh
 * goes through the mesh groups with the matrices the nodes already hold. That second way needs
 * buildMeshGroups once the nodes and their meshes are set, then updateTransforms before drawing.
 * enableLights and disableLights share the list of light numbers in use.
 */
#include "scene/Scene.h"

#include "core/Log.h"
#include "render/MeshBuffer.h"
#include "resources/DataTexturePool.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/NodeAnimation.h"
#include "scene/SceneNode.h"
#include "scene/ViewVolume.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int MaxLights = 4;

template <class T>
T* findIn(const std::map<std::string, T*>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

// The returned pointer stays valid as the list grows, because the vector moves the unique_ptrs and
// not the objects they point at.
template <class T>
T* keep(std::vector<std::unique_ptr<T>>& owned, std::unique_ptr<T> item) {
    owned.push_back(std::move(item));
    return owned.back().get();
}

}  // namespace

// Defined here, where the owned types are complete: the header just declares them, and unique_ptr
// cannot delete an incomplete type.
Scene::Scene() = default;
Scene::~Scene() = default;

SceneNode* Scene::addNode(std::unique_ptr<SceneNode> node) {
    SceneNode* added = keep(nodes, std::move(node));
    nodesByName[added->getName()] = added;
    // The parent must be set before the node is added, since a later setParent does not change the
    // root list.
    if (!added->getParent()) roots.push_back(added);
    return added;
}

void Scene::addMaterial(const std::string& name, Material* material) {
    materials.emplace(name, material);
}

void Scene::addLight(const std::string& name, Light* light) {
    lights.emplace(name, light);
}

void Scene::addCamera(const std::string& name, Camera* camera) {
    cameras[name] = camera;
}

MeshBuffer* Scene::own(std::unique_ptr<MeshBuffer> mesh) {
    return keep(ownedMeshes, std::move(mesh));
}
Material* Scene::own(std::unique_ptr<Material> material) {
    return keep(ownedMaterials, std::move(material));
}
Light* Scene::own(std::unique_ptr<Light> light) {
    return keep(ownedLights, std::move(light));
}
Camera* Scene::own(std::unique_ptr<Camera> camera) {
    return keep(ownedCameras, std::move(camera));
}
NodeAnimation* Scene::own(std::unique_ptr<NodeAnimation> animation) {
    return keep(ownedAnimations, std::move(animation));
}

SceneNode* Scene::getNode(const std::string& name) const {
    return findIn(nodesByName, name);
}
Material* Scene::getMaterial(const std::string& name) const {
    return findIn(materials, name);
}
Camera* Scene::getCamera(const std::string& name) const {
    return findIn(cameras, name);
}
Light* Scene::getLight(const std::string& name) const {
    return findIn(lights, name);
}

void Scene::setNodeShader(const std::string& name, ShaderInstance* instance) {
    if (SceneNode* node = getNode(name)) node->setShaderInstance(instance);
}

void Scene::setShaderForMaterial(const Material* material, ShaderInstance* instance) {
    for (const auto& node : nodes) {
        if (node->getMaterial() == material) node->setShaderInstance(instance);
    }
}

void Scene::setShaderForAll(ShaderInstance* instance) {
    for (const auto& node : nodes) node->setShaderInstance(instance);
}

void Scene::setTimeSource(const std::string& name, const float* time) {
    if (SceneNode* node = getNode(name)) node->setTimeSource(time);
}

// The clone starts with the original's child pointers, and the loop replaces each with a copy.
// Cloning a node with two children as "a" adds "a", "a_c0" and "a_c1". A null parent leaves the
// top copy with the original's parent. That parent's child list is not touched, so tree walks
// reach such a copy once the caller has linked it there.
SceneNode* Scene::cloneSubtree(const SceneNode& node, const std::string& name, SceneNode* parent) {
    std::unique_ptr<SceneNode> copy = node.clone(name);
    if (parent) copy->setParent(parent);
    SceneNode* added = addNode(std::move(copy));
    for (int i = 0; i < node.childCount(); ++i) {
        added->setChild(i, cloneSubtree(*node.getChild(i), name + "_c" + std::to_string(i), added));
    }
    return added;
}

// Reaches materials through the nodes, so one that no node uses keeps its texture.
void Scene::bindTextures(const DataTexturePool& texturePool) {
    for (const auto& node : nodes) {
        Material* material = node->getMaterial();
        if (material && !material->getTextureName().empty()) {
            material->setTexture(texturePool.getTexture(material->getTextureName()));
        }
    }
}

// Without nodes the earlier bounds stay. A node without a mesh reports zero for both corners,
// which brings the origin into the box: a mesh from 5 to 6 in x plus such a node gives 0 to 6.
void Scene::computeBounds() {
    if (nodes.empty()) return;
    boundsMin = nodes.front()->worldBoundsMin();
    boundsMax = nodes.front()->worldBoundsMax();
    for (const auto& node : nodes) {
        const Vec3 lo = node->worldBoundsMin();
        const Vec3 hi = node->worldBoundsMax();
        boundsMin = {std::min(boundsMin.x, lo.x), std::min(boundsMin.y, lo.y), std::min(boundsMin.z, lo.z)};
        boundsMax = {std::max(boundsMax.x, hi.x), std::max(boundsMax.y, hi.y), std::max(boundsMax.z, hi.z)};
    }
}

// The groups are a snapshot, so this must run again after nodes are added or given another mesh.
void Scene::buildMeshGroups() {
    meshGroups.clear();
    // Nodes without a mesh are never drawn by mesh, so they get no group.
    for (const auto& node : nodes) {
        MeshBuffer* mesh = node->getMesh();
        if (!mesh) continue;
        auto group = std::find_if(meshGroups.begin(), meshGroups.end(),
                                  [mesh](const auto& entry) { return entry.first == mesh; });
        if (group == meshGroups.end()) group = meshGroups.insert(group, {mesh, {}});
        group->second.push_back(node.get());
    }
}

std::vector<std::pair<Light*, GLenum>> Scene::numberLights() const {
    std::vector<std::pair<Light*, GLenum>> numbered;
    for (const auto& [name, light] : lights) {
        // Counts the lights accepted so far: six lights give GL_LIGHT0 to GL_LIGHT3 and two log
        // lines.
        const int n = static_cast<int>(numbered.size());
        if (n < MaxLights) {
            numbered.emplace_back(light, GL_LIGHT0 + n);
        } else {
            Log() << "Too many light sources";
        }
    }
    return numbered;
}

void Scene::enableLights() {
    glEnable(GL_LIGHTING);
    enabledLights.clear();
    for (const auto& [light, number] : numberLights()) {
        light->apply(number);
        enabledLights.push_back(number);
    }
}

void Scene::disableLights() {
    glDisable(GL_LIGHTING);
    for (GLenum number : enabledLights) glDisable(number);
    enabledLights.clear();
}

void Scene::updateTransforms(float time) {
    for (SceneNode* root : roots) root->updateTree(time, baseMatrix);
}

void Scene::drawByMesh() {
    const std::optional<ViewVolume> view = cullsOutsideView ? std::optional(ViewVolume::current()) : std::nullopt;
    for (const auto& [mesh, group] : meshGroups) {
        mesh->enableArrays();
        for (SceneNode* node : group) {
            // Looks at the node's own flag; a hidden ancestor does not hide it here, unlike in
            // drawTree.
            if (node->isVisible() && !(view && outsideView(*view, *node))) node->drawCurrent();
        }
        mesh->disableArrays();
    }
}

// The node must have a mesh, which being in a mesh group ensures. A mesh whose lowest x exceeds
// its highest is not culled, whatever the view.
bool Scene::outsideView(const ViewVolume& view, const SceneNode& node) {
    const MeshBuffer& mesh = *node.getMesh();
    const std::array<float, 3>& lo = mesh.getExtentMin();
    const std::array<float, 3>& hi = mesh.getExtentMax();
    return lo[0] <= hi[0] && view.excludes(node.getCurrentMatrix(), lo, hi);
}

void Scene::drawTree(float time, int mode) {
    for (SceneNode* root : roots) root->drawTree(time, false, mode, false);
}
