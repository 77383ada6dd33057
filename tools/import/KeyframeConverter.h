// KeyframeConverter: the ".kf" tracks of an imported model, from its first
// animation.
//
// Key times are the demo's milliseconds: the scene graph samples a node at
// time t by the key trunc(t * 1000) and stores a file time by
// trunc(time) * 1000, so an effect that animates an object by the demo time
// (in milliseconds) plays the model at its own speed. Keys come at the
// model's own key times and, where those lie further apart, often enough
// that the scene graph's spline through them follows the model's motion.
#pragma once

#include "AnimationSampler.h"
#include "ImportSettings.h"
#include "LeftOut.h"

#include "scene/ObjectData.h"

#include <assimp/scene.h>

#include <string>
#include <vector>

class KeyframeConverter {
public:
    // Keys per second between the model's own keys, and the most keys in one import.
    static constexpr double keysPerSecond = 30;
    static constexpr size_t maxKeys = 4'000'000;

    // Node positions are multiplied by positionScale, the scale ObjectConverter
    // moved from the top of the tree into the units below it.
    KeyframeConverter(const AnimationSampler& sampler, const ImportSettings& settings, float positionScale,
                      LeftOut& leftOut)
        : sampler(sampler), settings(settings), positionScale(positionScale), leftOut(leftOut) {}

    // A track for the node when its animation has a channel for it.
    bool addNodeTrack(const aiNode& node, int32_t nodeId, ObjectData& data);
    // Every camera gets a track, one key when it stands still, so the scene
    // graph's camera view shows what the camera sees.
    bool addCameraTrack(const aiCamera& camera, const aiNode* node, int32_t cameraId, ObjectData& data);
    const std::string& getError() const { return error; }

    // The model's key times with samples added between keys further apart than a frame.
    std::vector<double> sampleTicks(const std::vector<double>& keyTicks) const;
    // The stored time of a sample: whole milliseconds.
    float fileTime(double ticks) const;

private:
    bool reserve(size_t keys);
    static void appendKey(std::vector<KeyRecord>& keys, const KeyRecord& key);

    const AnimationSampler& sampler;
    const ImportSettings& settings;
    float positionScale;
    LeftOut& leftOut;
    size_t totalKeys = 0;
    std::string error;
};
