#include "ObjectEffect.h"

#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "render/ShaderInstance.h"
#include "render/ShaderTexture.h"
#include "resources/DataAnimationPool.h"
#include "scene/Camera.h"
#include "scene/CameraPath.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

const char* const trackNames[] = {"pos.x",   "pos.y",   "pos.z",   "rot.x",   "rot.y",   "rot.z",
                                  "scale",   "alpha",   "light.x", "light.y", "light.z", "light.r",
                                  "light.g", "light.b", "anim",    "cam.anim"};

// The fitted view stands a quarter further back than where the object's
// sphere touches the frame, so its corners stay clear of the edges.
constexpr float fitMargin = 1.25f;

// A light from the upper left, in front of the object.
constexpr Vec3 defaultLightDirection{-0.4f, 0.6f, 0.7f};
constexpr Vec3 white{1.0f, 1.0f, 1.0f};

// The lit programs sum the first four lights whether they are on or not.
constexpr GLenum otherLights[] = {GL_LIGHT1, GL_LIGHT2, GL_LIGHT3};

bool namesNone(const std::string& text) { return text.empty() || text == "none"; }

bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool hasTexture(const SceneNode& node) { return node.getMaterial() && node.getMaterial()->getTexture(); }

}  // namespace

ObjectEffect::ObjectEffect() = default;

ObjectEffect::~ObjectEffect() = default;

std::unique_ptr<Effect> ObjectEffect::clone() const { return std::make_unique<ObjectEffect>(); }

void ObjectEffect::declareTracks() { declareTrackTable(trackNames); }

void ObjectEffect::reset() {}

Vec3 ObjectEffect::lightDirection(const Vec3& tracks) { return isZero(tracks) ? defaultLightDirection : tracks; }

Vec3 ObjectEffect::lightColour(const Vec3& tracks) { return isZero(tracks) ? white : tracks; }

float ObjectEffect::viewDistance(float given, float radius, float fieldOfView, float nearPlane) {
    if (given > 0.0f) return given;
    const float halfAngle = fieldOfView * std::numbers::pi_v<float> / 360.0f;
    return std::max(fitMargin * radius / std::sin(halfAngle), nearPlane + radius);
}

// A path wins over a camera; each named one must be there.
void ObjectEffect::findView() {
    const std::string pathName = parameterGroup->get("path");
    const std::string cameraName = parameterGroup->get("camera");
    if (!namesNone(pathName)) {
        path = VKNDemosys::animationPool->get(pathName);
        viewFound = checkResource(path, "animation", pathName);
    } else if (!namesNone(cameraName) && object) {
        camera = object->getCamera(cameraName);
        viewFound = checkResource(camera, "camera", cameraName);
    }
}

void ObjectEffect::findPrograms() {
    Shader* lit = findShader("shader");
    Shader* textured = findShader("textured_shader");
    if (lit) litInstance = std::make_unique<ShaderInstance>(lit);
    if (textured) texturedInstance = std::make_unique<ShaderTexture>(textured);
}

// The object's middle and reach, for the turning camera.
void ObjectEffect::init() {
    reset();
    object = findObject("object");
    findView();
    findPrograms();
    distance = toFloat(parameterGroup->get("distance"));
    turnSpeed = toFloat(parameterGroup->get("turn_speed"));
    elevation = toFloat(parameterGroup->get("elevation"));
    if (object) {
        const Vec3& lo = object->getBoundsMin();
        const Vec3& hi = object->getBoundsMax();
        middle = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        radius = std::max(0.5f * length({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}), 0.001f);
    }
    bindTrackTable(trackNames, tracks);
}

// Depth-tested, back faces culled; below full alpha the object is blended
// over what is behind it by the constant alpha, whatever its programs write.
void ObjectEffect::beginState(float alpha) const {
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    if (alpha < 1.0f) {
        glEnable(GL_BLEND);
        glBlendColor(0.0f, 0.0f, 0.0f, alpha);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    }
}

// Set before the view, so its direction stays fixed to the viewer.
void ObjectEffect::applyLight(int32_t time) const {
    const Vec3 d = lightDirection({tracks.sample(LightX, time), tracks.sample(LightY, time), tracks.sample(LightZ, time)});
    const Vec3 c = lightColour({tracks.sample(LightR, time), tracks.sample(LightG, time), tracks.sample(LightB, time)});
    // A light shines along its node's z axis turned -90 degrees about x:
    // (x, y, z) becomes (x, z, -y).
    Matrix4 node;
    node[8] = d.x;
    node[9] = -d.z;
    node[10] = d.y;
    Light light;
    light.setMatrix(node);
    light.setColour(c.x, c.y, c.z);
    glEnable(GL_LIGHTING);
    light.apply(GL_LIGHT0);
    const float dark[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (GLenum other : otherLights) {
        glDisable(other);
        glLightfv(other, GL_DIFFUSE, dark);
    }
}

void ObjectEffect::applyView(int32_t time) const {
    if (path) {
        CameraPath(path).applyAt(tracks.sample(CamAnim, time));
    } else if (camera) {
        camera->viewFromAnimation(tracks.sample(Anim, time));
    } else {
        const float seconds = static_cast<float>(time) / 1000.0f;
        glTranslatef(0.0f, 0.0f, -viewDistance(distance, radius, VKNDemosys::screen->fieldOfView,
                                               VKNDemosys::screen->nearPlane));
        glRotatef(elevation, 1.0f, 0.0f, 0.0f);
        glRotatef(-turnSpeed * seconds, 0.0f, 1.0f, 0.0f);
    }
}

// Offset, turned and scaled about the object's middle for the turning
// camera, about its origin otherwise.
void ObjectEffect::applyPlacement(int32_t time) const {
    const bool turning = !path && !camera;
    glTranslatef(tracks.sample(PosX, time), tracks.sample(PosY, time), tracks.sample(PosZ, time));
    glRotatef(tracks.sample(RotX, time), 1.0f, 0.0f, 0.0f);
    glRotatef(tracks.sample(RotY, time), 0.0f, 1.0f, 0.0f);
    glRotatef(tracks.sample(RotZ, time), 0.0f, 0.0f, 1.0f);
    const float scale = 1.0f + tracks.sample(Scale, time);
    glScalef(scale, scale, scale);
    if (turning) glTranslatef(-middle.x, -middle.y, -middle.z);
}

// Nodes without an instance of their own borrow the effect's for the draw.
void ObjectEffect::lendInstances() {
    lent.clear();
    for (const auto& node : object->getNodes()) {
        if (!node->getMesh() || node->getShaderInstance()) continue;
        node->setShaderInstance(hasTexture(*node) ? texturedInstance.get() : litInstance.get());
        lent.push_back(node.get());
    }
}

void ObjectEffect::drawObject(int32_t time) {
    lendInstances();
    object->drawTree(tracks.sample(Anim, time), SceneNode::Solid);
    takeInstancesBack();
}

void ObjectEffect::takeInstancesBack() {
    for (SceneNode* node : lent) node->setShaderInstance(nullptr);
    lent.clear();
}

void ObjectEffect::endState() const {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void ObjectEffect::draw(int32_t time, int32_t) {
    if (!object || !viewFound || !litInstance || !texturedInstance) return;
    const float alpha = tracks.sample(Alpha, time);
    if (alpha <= 0.0f) return;
    beginState(alpha);
    applyLight(time);
    applyView(time);
    applyPlacement(time);
    drawObject(time);
    endState();
}
