// ObjectEffect: any 3D object of the object pool, drawn lit and textured by
// the scene's tree draw, so a production shows its own models without a
// class of its own. The parameter "object" names the object's alias.
//
// The view, in this order of choice:
//   - "path" names a camera path of the animation pool: the view flies along
//     it, at the fraction "cam.anim" (0 to 1) gives;
//   - "camera" names a camera of the object: the view looks through it at
//     the object's animation time;
//   - neither (both "none"): a camera turns round the middle of the object at
//     "turn_speed" degrees per second of demo time, "elevation" degrees above
//     it, "distance" units away (0 or less: far enough to see the whole
//     object under the screen's field of view).
// With a path or a camera the object stays where its file puts it; the
// turning camera looks at its middle, which the position tracks move.
//
// Tracks: "pos.x/y/z" (an offset), "rot.x/y/z" (degrees, turned about x,
// then y, then z), "scale" (added to 1: 0 keeps the object's size), "alpha"
// (1 opaque, between 0 and 1 blended over what is behind, 0 or less draws
// nothing), "light.x/y/z" (the direction towards the light, in view space: x
// right, y up, z towards the viewer; all three 0 lights from the upper left
// front), "light.r/g/b" (its colour; all three 0 is white), "anim" (the time
// the object's node animations and its camera sample, in seconds, the unit
// of the key times in its ".kf" file) and "cam.anim" (the path fraction).
//
// The effect's one light replaces the object's own lights. Nodes that have
// no shader instance of their own are drawn for the time of the draw with
// the effect's programs: "shader" (lit material colours) and
// "textured_shader" (the lit texture, for a material with a texture); nodes
// the production's shader cache gave an instance keep it.
//
// GL state: every switch, blend, light and material setting the draw
// changes and the model-view matrix are put back; the projection is the
// frame's, unchanged. The view does not stay behind for later effects.
#pragma once

#include "core/Effect.h"
#include "scene/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Animation;
class Camera;
class Scene;
class SceneNode;
class ShaderInstance;

class ObjectEffect : public Effect {
public:
    ObjectEffect();
    ~ObjectEffect() override;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // The light the tracks give, after the defaults for all-zero values.
    static Vec3 lightDirection(const Vec3& tracks);
    static Vec3 lightColour(const Vec3& tracks);
    // The turning camera's distance: the one given, or, for 0 or less, a
    // quarter more than the one where a sphere of the radius fills the field
    // of view (degrees), kept beyond the near plane.
    static float viewDistance(float given, float radius, float fieldOfView, float nearPlane);

private:
    enum TrackIndex {
        PosX, PosY, PosZ, RotX, RotY, RotZ, Scale, Alpha, LightX, LightY, LightZ, LightR, LightG, LightB,
        Anim, CamAnim, TrackCount
    };

    void findView();
    void findPrograms();
    void beginState(float alpha) const;
    void applyLight(int32_t time) const;
    void applyView(int32_t time) const;
    void applyPlacement(int32_t time) const;
    void lendInstances();
    void drawObject(int32_t time);
    void takeInstancesBack();
    void endState() const;

    Scene* object = nullptr;
    Camera* camera = nullptr;
    Animation* path = nullptr;
    bool viewFound = true;
    std::unique_ptr<ShaderInstance> litInstance;
    std::unique_ptr<ShaderInstance> texturedInstance;
    std::vector<SceneNode*> lent;
    Vec3 middle;
    float radius = 1.0f;
    float distance = 0.0f;
    float turnSpeed = 0.0f;
    float elevation = 0.0f;
    TrackTable<TrackCount> tracks;
};
