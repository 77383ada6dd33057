// ArenaEffect: the stadium, the production's main 3D scene, and its director.
// It draws the arena object (tribunes, floor, tanks, meters, flag poles) mesh
// group by mesh group under one of eighteen camera set-ups picked by the
// "cam.index" track (see ArenaCameraTable), with the script's "skybox" behind it
// and the "robotbomber" instance's tracers in front. It plants a shader-waved
// flag on each flag pole, flies the balloon and five jets along their
// animations, steps the hovering screen through its six frames, pulses the
// volume meters' faces with the music's level and streams point-sprite
// plumes behind the engines and the jets.
//
// Tracks: "cam.index" (the set-up), "cam.anim" (the scene camera's animation
// time), "cam_p_x/y/z" and "cam_r_x/y/z" (offset and rotation in degrees of a
// view riding on something), "zepp.anim" (the balloon's animation time; 0
// hides it), "hover.anim" (the hovering screen's), "jet.anim" (the jets'; 0
// or less hides them and their plumes), "jet.psize" and "jet.alpha" (the jet
// plumes' point size and opacity), "flags.wave" (the flags' wave time).
//
// It multiplies its camera onto the frame's model-view matrix and leaves it
// there, so effects drawn after it in the frame (the droid formations) look
// through the same camera.
#pragma once

#include "ArenaCameraTable.h"
#include "MeterLevel.h"

#include "core/DrawCycleGuard.h"
#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class Camera;
class FlagMesh;
class FormationEffect;
class ParticleBuffer;
class RobotTransShader;
class Scene;
class SceneNode;
class Shader;
class Texture;
class VolMeterShader;

class ArenaEffect : public Effect {
public:
    ArenaEffect();
    ~ArenaEffect() override;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    void musicEvent() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // The hovering screen's texture offset in v: six frames stacked in the
    // texture, 100 ms each.
    static float hoverScreenOffsetV(int32_t time);
    // Start data of a plume: unit directions over the sphere swept by angles
    // up to sweep (2 pi: the whole sphere; pi: the half with y >= 0), white,
    // drifting along x, starting over 0..100; from the runtime generator.
    static void fillPlume(ParticleBuffer& plume, double sweep);

private:
    enum TrackIndex {
        CamAnim, ZeppAnim, CamIndex, FlagsWave, HoverAnim, JetAnim, JetPSize, JetAlpha,
        CamPX, CamPY, CamPZ, CamRX, CamRY, CamRZ, TrackCount
    };
    static constexpr int jetCount = 5;

    void findEffects();
    void findShaderInstances();
    void findFlagResources();
    void findCameras();
    void attachTimes();
    void findPlumeResources();
    void buildPlumes();
    void findJets();

    void updateMeters();
    void updateHoverScreen(int32_t time);
    void applyCamera(int32_t time) const;
    SceneNode* riderNode(ArenaCameraTable::Rider rider) const;
    void drawScene(int32_t time);
    void drawFlag(const SceneNode* pole, int32_t time) const;
    void drawEnginePlumes(int32_t time) const;
    void drawJets(int32_t time) const;
    void drawJetPlumes(int32_t time) const;

    Effect* bomber = nullptr;
    Effect* skybox = nullptr;
    FormationEffect* formations = nullptr;
    Scene* arenaScene = nullptr;
    Scene* zeppelinScene = nullptr;
    SceneNode* balloon = nullptr;
    RobotTransShader* hoverScreen = nullptr;
    VolMeterShader* volumeLeft = nullptr;
    VolMeterShader* volumeRight = nullptr;
    Texture* shieldDecal = nullptr;
    std::unique_ptr<FlagMesh> flagCloth;
    Shader* flagShader = nullptr;
    SceneNode* flagPole1 = nullptr;
    SceneNode* flagPole2 = nullptr;
    std::array<Camera*, 14> cameras{};
    TrackTable<TrackCount> tracks;
    float balloonTime = 0.0f;
    float screenTime = 0.0f;
    float jetTime = 0.0f;
    std::unique_ptr<ParticleBuffer> jetParticles;
    Shader* streamShader = nullptr;
    Texture* particleTexture = nullptr;
    std::unique_ptr<ParticleBuffer> engineParticles;
    std::array<SceneNode*, jetCount> jets{};
    SceneNode* tankBody = nullptr;
    SceneNode* engineLeft = nullptr;
    SceneNode* engineRight = nullptr;
    std::array<float, MeterLevel::spectrumSize> spectrumLeft{};
    std::array<float, MeterLevel::spectrumSize> spectrumRight{};
    MeterLevel levelLeft;
    MeterLevel levelRight;
    DrawCycleGuard drawing;
};
