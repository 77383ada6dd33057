// HalvaneShaderCache: the production's shader instances. Once the programs,
// textures and 3D objects are loaded it creates every instance the effects
// look up by name, and decides which program draws which part of the three
// scene objects "arena", "droid" and "master_droid": by node name, by
// material name, for whole subtrees, and one stretchable instance per volume
// meter bar "V0", "V1", ... ("scale_y_0", "scale_y_1", ...).
//
// Names it needs and does not find are reported together in one line; the
// instances are still registered (without a program they draw with the
// fixed-function pipeline) and the assignments to what is missing are skipped.
// A production with none of the three objects (one that is not Halvane) gets
// the instances and a single line saying that the cache is idle.
#pragma once

#include "render/ShaderCache.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Scene;
class Shader;
class Texture;

class HalvaneShaderCache : public ShaderCache {
public:
    // The crowd's intensity map: one texel per spectator.
    static constexpr int crowdColumns = 256;
    static constexpr int crowdRows = 24;

    void createInstances() override;

private:
    void findResources();
    Shader* program(const std::string& name) const;
    void registerInstances();
    void registerInstance(const std::string& name, std::unique_ptr<ShaderInstance> instance);

    void assignArenaNodes();
    void hideBalloon();
    void assignDisplay();
    void assignDroid();
    void assignMasterDroid();
    void assignArenaMaterials();
    void assignWireRoboCube();
    void addMeterBars();

    // Node and material assignments that report a name the object lacks.
    void assignNode(Scene& scene, const std::string& object, const std::string& node, const std::string& instance);
    void assignMaterial(Scene& scene, const std::string& object, const std::string& material,
                        const std::string& instance);
    void noteMissing(const std::string& what);
    void reportMissing() const;

    Scene* arena = nullptr;
    Scene* droid = nullptr;
    Scene* masterDroid = nullptr;
    Texture* sprite = nullptr;
    std::map<std::string, Shader*> programs;
    std::vector<std::string> missing;
};
