/*
 * Builds a Scene from the records that ObjectFileParser reads. Meshes, textures, materials and
 * lights come first, because later records find them by id in this class's maps; those maps keep
 * plain pointers while the objects themselves are passed to the scene. Tree nodes wait in
 * pendingNodes until linkTree() has joined them and handed them over, and only then can animation
 * tracks find their targets. A successful load() moves the scene out, so one ObjectFile serves one
 * successful load.
 */
#include "scene/ObjectFile.h"

#include "core/Log.h"
#include "render/MeshBuffer.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/MeshExpansion.h"
#include "scene/NodeAnimation.h"
#include "scene/ObjectFileParser.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "script/ParameterGroup.h"

namespace {

void uploadToBuffer(MeshBuffer& mesh, const ExpandedMesh& vertices) {
    mesh.createVertexBuffer(static_cast<int>(vertices.vertexCount), vertices.positionComponents,
                            vertices.normalComponents, vertices.texcoordComponents, vertices.floats.data());
}

template <class Key, class T>
T* findIn(const std::map<Key, T*>& map, Key key) {
    // Uses find() rather than operator[], so looking up an unknown id yields null without adding
    // an empty entry to the map.
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

// True when node is candidate or one of its ancestors: hanging node under
// candidate would close a loop.
bool closesLoop(const SceneNode* node, const SceneNode* candidate) {
    // Starts at candidate itself, so a node that names itself as parent is caught too. The walk
    // ends because each link made so far has passed this test, which keeps the parent chains free
    // of loops.
    for (const SceneNode* walk = candidate; walk; walk = walk->getParent()) {
        if (walk == node) return true;
    }
    return false;
}

}  // namespace

ObjectFile::ObjectFile(const std::string& path)
    : path(path), scene(std::make_unique<Scene>()), meshUpload(uploadToBuffer) {}

ObjectFile::~ObjectFile() = default;

bool ObjectFile::fail(const std::string& text) {
    // Returns false so that callers can write "return fail(...)". Clearing loaded matters for the
    // keyframe step, which runs after load() has already set it.
    error = text;
    loaded = false;
    return false;
}

std::unique_ptr<Scene> ObjectFile::load() {
    std::unique_ptr<FileBuffer> buffer = loadFile(path);
    if (!buffer || !buffer->isLoaded()) {
        fail("Object '" + path + "' not found");
        return nullptr;
    }
    ObjectData data;
    ObjectFileParser parser(path);
    parser.setVerbose(verbose);
    if (!parser.parseObject(*buffer, data)) {
        fail(parser.getError());
        return nullptr;
    }
    // The records hold their own copies of the data, so the file's bytes can be released before
    // the scene is built.
    buffer.reset();

    buildMeshes(data);
    registerTextures(data);
    buildMaterials(data);
    buildLights(data);
    for (const NodeRecord& record : data.nodes) buildNode(record);
    loaded = true;
    // linkTree() passes the nodes to the scene and fills the nodes map, so it must run before the
    // scene computes its bounds and groups and before readKeyframes() looks up track targets.
    linkTree();
    scene->computeBounds();
    scene->buildMeshGroups();
    if (!readKeyframes()) return nullptr;
    return std::move(scene);
}

void ObjectFile::buildMeshes(const ObjectData& data) {
    ExpandedMesh vertices;
    std::string reason;
    for (const MeshRecord& record : data.meshes) {
        // A skipped mesh gets no entry in meshes. A node that refers to it is still built, but
        // with a null mesh and a log line.
        if (!expandMesh(record, vertices, reason)) {
            Log() << "Mesh " << record.id << " '" << record.name << "' skipped: " << reason;
            continue;
        }
        auto mesh = std::make_unique<MeshBuffer>();
        // The upload runs before the id, name and bounds are set, so a replacement callback cannot
        // rely on them.
        meshUpload(*mesh, vertices);
        mesh->setMeshId(record.id);
        mesh->setName(record.name);
        mesh->setBoundsMin(record.boundsMin.x, record.boundsMin.y, record.boundsMin.z);
        mesh->setBoundsMax(record.boundsMax.x, record.boundsMax.y, record.boundsMax.z);
        meshes[record.id] = scene->own(std::move(mesh));
    }
}

void ObjectFile::registerTextures(const ObjectData& data) {
    for (const TextureRecord& record : data.textures) {
        textures[record.id] = record.file;
        if (graphics && !graphics->has(record.file)) {
            graphics->set(record.file, record.file + ", GL_TEXTURE_2D, GEN_MIPMAP");
        }
    }
}

void ObjectFile::buildMaterials(const ObjectData& data) {
    for (const MaterialRecord& record : data.materials) {
        auto material = std::make_unique<Material>();
        material->setName(record.name);
        material->setAmbient(record.ambient[0], record.ambient[1], record.ambient[2]);
        material->setDiffuse(record.diffuse[0], record.diffuse[1], record.diffuse[2]);
        // Depends on registerTextures() having filled the map. An unknown id leaves the texture
        // name unset.
        const auto texture = textures.find(record.textureId);
        if (texture != textures.end()) material->setTextureName(texture->second);
        Material* kept = scene->own(std::move(material));
        materials[record.id] = kept;
        scene->addMaterial(record.name, kept);
    }
}

void ObjectFile::buildLights(const ObjectData& data) {
    for (const LightRecord& record : data.lights) {
        auto light = std::make_unique<Light>();
        light->setType(record.type);
        light->setColour(record.colour.x, record.colour.y, record.colour.z);
        lights[record.id] = scene->own(std::move(light));
    }
}

void ObjectFile::buildNode(const NodeRecord& record) {
    switch (record.type) {
        case NodeRecord::Empty:
        case NodeRecord::Mesh:
            buildMeshNode(record);
            break;
        case NodeRecord::Camera:
            buildCamera(record);
            break;
        case NodeRecord::Light:
            nameLight(record);
            break;
        default:
            break;
    }
}

void ObjectFile::buildMeshNode(const NodeRecord& record) {
    auto node = std::make_unique<SceneNode>(static_cast<uint32_t>(record.id));
    // The usual parent id of -1 becomes 4294967295 here, which matches no node unless one has the
    // id -1, so the node stays a root.
    node->setParentId(static_cast<uint32_t>(record.parentId));
    node->setName(record.name);
    node->setLocalMatrix(Matrix4(record.matrix.data()));
    if (record.type == NodeRecord::Mesh) {
        MeshBuffer* mesh = findIn(meshes, record.reference);
        if (!mesh) Log() << "ERROR : Cannot find mesh " << record.reference;
        node->setMesh(mesh);
        node->setMaterial(findIn(materials, record.materialId));
    }
    // Keyed by id: a later record with the same id replaces the earlier node, which is destroyed
    // at once. Nothing points to it yet, since links are made only in linkTree().
    pendingNodes[node->getId()] = std::move(node);
}

void ObjectFile::buildCamera(const NodeRecord& record) {
    Camera* camera = scene->own(std::make_unique<Camera>(record.name));
    camera->setMatrix(Matrix4(record.matrix.data()));
    cameras[static_cast<uint32_t>(record.id)] = camera;
    scene->addCamera(record.name, camera);
}

// A light record holds only type and colour; its name and matrix come from the node that refers to
// it. Only lights named this way are added to the scene by name. If two nodes refer to one light,
// the later name and matrix are the ones set last.
void ObjectFile::nameLight(const NodeRecord& record) {
    Light* light = findIn(lights, record.reference);
    if (!light) return;
    light->setName(record.name);
    light->setMatrix(Matrix4(record.matrix.data()));
    scene->addLight(record.name, light);
}

void ObjectFile::linkTree() {
    // Linking waits until all nodes exist, because a parent may come later in the file than its
    // child. If nodes 1 and 2 name each other as parent, 1 is hung under 2 first; then the walk
    // from 1 reaches 2, so 2 stays a root.
    for (auto& [id, node] : pendingNodes) {
        const auto parent = pendingNodes.find(node->getParentId());
        if (parent == pendingNodes.end()) continue;
        if (closesLoop(node.get(), parent->second.get())) {
            Log() << "Node " << id << " '" << node->getName() << "' cannot hang under node " << node->getParentId()
                  << ": that would close a loop, so it stays a root";
            continue;
        }
        node->setParent(parent->second.get());
        parent->second->addChild(node.get());
    }
    // Moving a unique_ptr leaves the node at its address, so the parent and child pointers set
    // above stay valid.
    for (auto& [id, node] : pendingNodes) nodes[id] = scene->addNode(std::move(node));
    pendingNodes.clear();
}

bool ObjectFile::readKeyframes() {
    const std::string keyframePath = path + ".kf";
    std::unique_ptr<FileBuffer> buffer = loadFile(keyframePath);
    // The companion is optional, so its absence counts as success. One that is present but cannot
    // be parsed makes the whole load fail.
    if (!buffer || !buffer->isLoaded()) return true;
    if (verbose) Log() << ".kf file found for " << path;

    ObjectData data;
    ObjectFileParser parser(keyframePath);
    if (!parser.parseKeyframes(*buffer, data)) return fail(parser.getError());
    for (const TrackRecord& track : data.tracks) attachTrack(track);
    return true;
}

void ObjectFile::attachTrack(const TrackRecord& track) {
    auto animation = std::make_unique<NodeAnimation>();
    for (const KeyRecord& key : track.keys) {
        // Keys whose times share a whole part collapse into one: 1.2 and 1.9 both become key 1000,
        // and the later one in the track wins.
        const uint32_t time = NodeAnimation::keyOfFileTime(key.time);
        animation->setPositionKey(time, key.position);
        animation->setRotationKey(time, key.rotation);
    }
    const uint32_t id = static_cast<uint32_t>(track.targetId);
    switch (track.kind) {
        case TrackRecord::Node:
        case TrackRecord::MeshNode:
            // The scene receives the animation only once a target is found; otherwise the
            // unique_ptr frees it on return.
            if (SceneNode* node = findIn(nodes, id)) {
                node->setAnimation(scene->own(std::move(animation)));
            } else {
                Log() << "ERROR: Failed to find object with id " << track.targetId;
            }
            break;
        case TrackRecord::Camera:
            if (Camera* camera = findIn(cameras, id)) {
                camera->setAnimation(scene->own(std::move(animation)));
            } else {
                Log() << "ERROR: Failed to find camera with id " << track.targetId;
            }
            break;
        case TrackRecord::Light:
            if (Light* light = findIn(lights, track.targetId)) {
                light->setAnimation(scene->own(std::move(animation)));
            } else {
                Log() << "ERROR: Failed to fing light with id " << track.targetId;
            }
            break;
        default:
            break;
    }
}
