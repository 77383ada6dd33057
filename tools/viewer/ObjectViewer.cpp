/*
 * Loads an object file into a scene and draws it, either turning round a centre or through one of
 * the object's cameras. load() has to return true before draw() is called: drawing dereferences
 * the scene, the shader instance and the named camera or node without testing them again. Both
 * scenes are drawn with one shared shader instance, and textures are kept in a map by name, so
 * materials naming the same picture share it. Within a frame the transforms come first, then the
 * view, the lights and the meshes.
 */
#include "ObjectViewer.h"

#include "render/MeshBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"
#include "resources/Texture.h"
#include "scene/Camera.h"
#include "scene/Material.h"
#include "scene/ObjectFile.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The formations' parade grid: 28 columns 4 units apart, 8 rows, droids at height 3.5.
void placeOnGrid(SceneNode& droid, int index) {
    // Index 30 is column 2, row 1: x = -48, z = -8. Every 8 rows start a new block 32 units
    // further back, so index 224 (row 8) lands at z = -44 and the 4 unit spacing carries on across
    // blocks.
    const int column = index % 28, row = index / 28;
    droid.setRotation(0, 90, 0, true);
    droid.setPosition(-56.0f + 4.0f * static_cast<float>(column), 3.5f, -12.0f + 4.0f * static_cast<float>(row % 8) -
                                                                          32.0f * static_cast<float>(row / 8),
                      true);
}

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float length(const Vec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The result is in the mesh's own coordinates; setView() turns and moves it by the node's matrix.
Vec3 meshMiddle(const MeshBuffer* mesh) {
    if (!mesh) return {};
    const auto& lo = mesh->getBoundsMin();
    const auto& hi = mesh->getBoundsMax();
    return {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// Half the diagonal of the mesh's box; a node without a mesh gets a small default.
float meshReach(const MeshBuffer* mesh) {
    if (!mesh) return 5.0f;
    const auto& lo = mesh->getBoundsMin();
    const auto& hi = mesh->getBoundsMax();
    // A 2 x 3 x 6 box has a diagonal of 7 and gives 3.5. The floor of 0.5 keeps the fitted
    // distance above zero for a tiny mesh.
    return std::max(0.5f, 0.5f * length({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}));
}

}  // namespace

ObjectViewer::ObjectViewer(const ViewerOptions& options) : options(options) {}

ObjectViewer::~ObjectViewer() = default;

// Returns null on failure, with the reader's error copied into message for load() to report.
std::unique_ptr<Scene> ObjectViewer::loadScene(const std::string& path) {
    ObjectFile file(path);
    std::unique_ptr<Scene> loaded = file.load();
    if (!loaded) message = file.getError();
    return loaded;
}

bool ObjectViewer::loadProgram() {
    program = std::make_unique<Shader>();
    ShaderBuilder builder;
    if (!builder.buildShader(*program, options.shaderDir, {"viewer_lit"})) {
        message = builder.getMessage();
        return false;
    }
    instance = std::make_unique<ViewerShader>(program.get());
    return true;
}

void ObjectViewer::bindTextures(Scene& target) {
    for (const auto& node : target.getNodes()) {
        Material* material = node->getMaterial();
        if (!material || material->getTextureName().empty()) continue;
        const std::string& name = material->getTextureName();
        auto found = textures.find(name);
        // A picture that fails to load is stored as a null entry, so later materials with that
        // name don't try it again; ViewerShader::begin() then draws them untextured.
        if (found == textures.end()) {
            std::unique_ptr<Texture> texture = loadTexture(options.graphicsDir + name, GL_TEXTURE_2D, true);
            if (texture) texture->setWrap(GL_REPEAT);
            found = textures.emplace(name, std::move(texture)).first;
        }
        material->setTexture(found->second.get());
    }
}

bool ObjectViewer::load() {
    setResourceMode(Files);
    const auto start = std::chrono::steady_clock::now();
    scene = loadScene(options.objectPath);
    // Waits for the GL work queued while loading; without it the measured time would leave out
    // uploads still pending.
    glFinish();
    objectMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!scene || !loadProgram()) return false;
    bindTextures(*scene);
    scene->setShaderForAll(instance.get());
    // setView() uses the camera and node looked up by these names without a null test, so a wrong
    // name has to stop here.
    if (!options.camera.empty() && !scene->getCamera(options.camera)) {
        message = "the object has no camera '" + options.camera + "'";
        return false;
    }
    if (!options.node.empty() && !scene->getNode(options.node)) {
        message = "the object has no node '" + options.node + "'";
        return false;
    }
    if (options.droidsPath.empty()) return true;
    droids = loadScene(options.droidsPath);
    if (!droids) return false;
    if (!droids->getNode("Droid")) {
        message = "'" + options.droidsPath + "' has no node 'Droid'";
        return false;
    }
    droids->setShaderForAll(instance.get());
    paradeDroids();
    return true;
}

// Needs the node "Droid", which load() has checked. The index in each clone's name keeps the names
// distinct.
void ObjectViewer::paradeDroids() {
    SceneNode* source = droids->getNode("Droid");
    for (int i = 0; i < options.droidCount; ++i) {
        SceneNode* clone = droids->cloneSubtree(*source, "clonedroid" + std::to_string(i), nullptr);
        placeOnGrid(*clone, i);
    }
    // Hidden once the clones exist, so triangleCount() leaves the source out. Bounds and mesh
    // groups come last, when all clones are in place.
    source->setVisible(false, true);
    droids->computeBounds();
    droids->buildMeshGroups();
}

// Counts per visible node, so a mesh shared by 224 nodes counts 224 times. Dividing by 3 takes the
// vertices as separate triangles: 36 vertices are 12.
int ObjectViewer::triangleCount() const {
    int triangles = 0;
    for (const Scene* drawn : {scene.get(), droids.get()}) {
        if (!drawn) continue;
        for (const auto& node : drawn->getNodes()) {
            if (node->getMesh() && node->isVisible()) triangles += node->getMesh()->getVertexCount() / 3;
        }
    }
    return triangles;
}

void ObjectViewer::setView(float seconds) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    if (!options.camera.empty()) {
        // As the production: its planes and a 45 degree view.
        gluPerspective(45.0, aspect, 1.0, 800.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // This view depends on the animation time alone; seconds moves only the turning view.
        scene->getCamera(options.camera)->viewFromAnimation(options.time);
        return;
    }
    const Vec3 lo = scene->getBoundsMin(), hi = scene->getBoundsMax();
    // Kept apart from radius, because the far plane must cover the whole scene even when the view
    // circles a single small node.
    const float sceneRadius = 0.5f * length(hi - lo);
    Vec3 centre = (lo + hi) * 0.5f;
    float radius = sceneRadius;
    if (!options.node.empty()) {
        // Round the middle of the node's mesh at its animated place (updateTransforms ran before).
        const SceneNode* node = scene->getNode(options.node);
        centre = node->getCurrentMatrix().rotate(meshMiddle(node->getMesh())) + node->currentTranslation();
        radius = meshReach(node->getMesh());
    }
    // A sphere of this radius just touches the edges of a 45 degree view, whose half angle is
    // 22.5: radius 10 gives 10 / 0.3827, about 26.1.
    const float distance = options.distance > 0 ? options.distance : radius / std::sin(22.5f * std::numbers::pi_v<float> / 180.0f);
    // For distance 26.1 and scene radius 10 the planes are about 0.52 and 46.1. No point of the
    // bounds is further from a centre inside them than the full diagonal, hence twice the radius.
    gluPerspective(45.0, aspect, std::max(0.05f, distance * 0.02f), distance + 2 * sceneRadius);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the defaults of 30 degrees and 20 per second, the angle after 3 seconds is 90: the eye
    // has moved from the +z side round to +x.
    const float turn = (options.turn + options.spin * seconds) * std::numbers::pi_v<float> / 180.0f;
    const float up = options.elevation * std::numbers::pi_v<float> / 180.0f;
    gluLookAt(centre.x + distance * std::cos(up) * std::sin(turn), centre.y + distance * std::sin(up),
              centre.z + distance * std::cos(up) * std::cos(turn), centre.x, centre.y, centre.z, 0, 1, 0);
}

void ObjectViewer::draw(float seconds) {
    glViewport(0, 0, options.width, options.height);
    // Dusk violet behind everything.
    glClearColor(0.24f, 0.13f, 0.34f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    scene->updateTransforms(options.time);
    setView(seconds);
    // OpenGL transforms a light's position by the modelview matrix current when it is set, so the
    // view has to be in place before this.
    scene->enableLights();
    instance->setLightCount(static_cast<int>(std::min<size_t>(scene->getLights().size(), 4)));
    scene->drawByMesh();
    // The droids are drawn while the scene's lights are still on, and with the light count taken
    // from that scene.
    if (droids) droids->drawByMesh();
    scene->disableLights();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Reads the frame just drawn, so call it before the buffers are swapped; the back buffer's
// contents are undefined afterwards.
bool ObjectViewer::saveShot(const std::string& path) const {
    const int w = options.width, h = options.height;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    // The default alignment of 4 would pad rows: at width 1281 a row is 3843 bytes but would take
    // 3844, overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up, the PNG's top down.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3) != 0;
}
