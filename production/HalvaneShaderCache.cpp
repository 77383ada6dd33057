/*
 * Builds the shader instances that effects later fetch by name and attaches them to the nodes of
 * the three scene objects. Control runs one way: objects, texture and programs are looked up
 * first, instances are made from the programs, and only then are instances found by name and
 * handed to nodes. Within each object a broad assignment comes first and narrower ones replace it,
 * so the order of the calls decides the final look. Names that cannot be found collect in one list
 * along the way, which is written to the log at the end.
 */
#include "HalvaneShaderCache.h"

#include "arena/VolMeterShader.h"
#include "crowd/CrowdShader.h"
#include "crowd/ScaleVolumMeterShader.h"
#include "droids/RobotTransShader.h"

#include "core/Log.h"
#include "core/VKNDemosys.h"
#include "render/ShaderColor.h"
#include "render/ShaderTexture.h"
#include "render/ShaderTextureColor.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "resources/Texture.h"
#include "scene/Material.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

namespace {

const char* const programNames[] = {"light_directional", "light_directional_fog", "light_textured_directional",
                                    "texture", "crowd", "color", "volmeter", "texturetrans", "texturecolor",
                                    "scale_y", "color_pattern"};

const char* const texturedTankNodes[] = {"Banner",     "TankBody",  "TankTurret", "TankBarrel",
                                         "TankBody2", "TankTurret2", "TankBarrel2"};

const char* const tribuneNodes[] = {"TribuneBottomLeft", "TribuneBottomRight", "TribuneMiddleLeft",
                                    "TribuneMiddleRight", "TribuneTopLeft", "TribuneTopRight"};

const char* const texturedArenaMaterials[] = {"TankTracks", "ShieldSurface", "Wheel", "TorsoFrontSurface", "Tyre"};

// Repeat wrapping makes coordinates outside 0..1 tile instead of stopping at the edge. The mode
// belongs to the texture, so whatever else draws with the same texture sees it too. A node without
// a material or texture is left alone.
void repeatTextureOf(const SceneNode& node) {
    if (node.getMaterial() && node.getMaterial()->getTexture()) node.getMaterial()->getTexture()->setWrap(GL_REPEAT);
}

}  // namespace

void HalvaneShaderCache::createInstances() {
    // Emptied first, so that a second call does not report the names of the first one again.
    missing.clear();
    findResources();
    registerInstances();
    // Instances are registered by now, so lookups by name work even when nothing is dressed.
    // Returning here also skips reportMissing: the idle line stands in for the list of names.
    if (!arena && !droid && !masterDroid) {
        Log() << "HalvaneShaderCache: idle: the production has none of the objects 'arena', 'droid' and "
                 "'master_droid' that it dresses";
        return;
    }
    if (arena) {
        assignArenaNodes();
        hideBalloon();
        assignDisplay();
    }
    if (droid) assignDroid();
    if (masterDroid) assignMasterDroid();
    // The material pass runs after the node pass, so its assignment is the later one where a node
    // is reached both by its name and by its material.
    if (arena) {
        assignArenaMaterials();
        assignWireRoboCube();
        addMeterBars();
    }
    reportMissing();
}

void HalvaneShaderCache::findResources() {
    const DataObjectPool& objects = *VKNDemosys::objectPool;
    arena = objects.get("arena");
    droid = objects.get("droid");
    masterDroid = objects.get("master_droid");
    for (const char* name : {"arena", "droid", "master_droid"})
        if (!objects.has(name)) noteMissing("3D object '" + std::string(name) + "'");
    sprite = VKNDemosys::texturePool->getTexture("sprite");
    if (sprite) {
        sprite->setWrap(GL_REPEAT, GL_REPEAT);
    } else {
        noteMissing("texture 'sprite'");
    }
    // Each listed name gets an entry, null when the program was not found, so that program() can
    // tell a missing program from an unlisted name.
    programs.clear();
    for (const char* name : programNames) {
        programs[name] = VKNDemosys::shaderPool->getShader(name);
        if (!programs[name]) noteMissing("shader program '" + std::string(name) + "'");
    }
}

// Returns null for a listed program that was not found, and at() throws std::out_of_range for a
// name that is not in programNames. A new instance therefore needs its program added to that list
// first.
Shader* HalvaneShaderCache::program(const std::string& name) const { return programs.at(name); }

// The cache keeps the first instance of a name; a later one is dropped here.
void HalvaneShaderCache::registerInstance(const std::string& name, std::unique_ptr<ShaderInstance> instance) {
    // add() reports whether it took the pointer. Only then is ownership released; otherwise the
    // unique_ptr still owns the instance and deletes it on return.
    if (add(name, instance.get())) instance.release();
}

void HalvaneShaderCache::registerInstances() {
    registerInstance("light_shader_instance", std::make_unique<ShaderInstance>(program("light_directional")));
    registerInstance("light_shader_instance_fog", std::make_unique<ShaderInstance>(program("light_directional_fog")));
    registerInstance("texture_shader_instance", std::make_unique<ShaderTexture>(program("texture")));
    // The intensity map has 256 x 24 = 6144 texels.
    registerInstance("crowd_shader_instance",
                     std::make_unique<CrowdShader>(program("crowd"), crowdColumns, crowdRows, sprite, sprite));
    registerInstance("red_glow_instance", std::make_unique<ShaderColor>(program("color")));
    // The two glow instances differ in program: this one, on the patterned program, goes to the
    // droid's RedGlow material, and the plain one above goes to the master droid's GlowingParts
    // node.
    registerInstance("red_glow_instance2", std::make_unique<ShaderColor>(program("color_pattern")));
    // Left and right share a program but are separate instances, because each carries its own
    // colour, set from its own music channel.
    registerInstance("volumenter_instance_left", std::make_unique<VolMeterShader>(program("volmeter")));
    registerInstance("volumenter_instance_right", std::make_unique<VolMeterShader>(program("volmeter")));
    registerInstance("wheel_rotate_shader_instance", std::make_unique<RobotTransShader>(program("texturetrans")));
    registerInstance("hover_screen_anim", std::make_unique<RobotTransShader>(program("texturetrans")));
    registerInstance("wire_robot_texture", std::make_unique<ShaderTextureColor>(program("texturecolor")));
    registerInstance("wire_robot_color", std::make_unique<ShaderColor>(program("color")));
    registerInstance("light_texture_shader_instance",
                     std::make_unique<ShaderTexture>(program("light_textured_directional")));
}

void HalvaneShaderCache::assignNode(Scene& scene, const std::string& object, const std::string& node,
                                    const std::string& instance) {
    // Checked here so that a missing node ends up in the report; the object's name serves only
    // that message.
    if (!scene.getNode(node)) {
        noteMissing("node '" + node + "' of '" + object + "'");
        return;
    }
    scene.setNodeShader(node, find(instance));
}

// Without the material nothing is assigned: a missing material would
// otherwise match every node that has none.
void HalvaneShaderCache::assignMaterial(Scene& scene, const std::string& object, const std::string& material,
                                        const std::string& instance) {
    const Material* found = scene.getMaterial(material);
    if (!found) {
        noteMissing("material '" + material + "' of '" + object + "'");
        return;
    }
    scene.setShaderForMaterial(found, find(instance));
}

void HalvaneShaderCache::assignArenaNodes() {
    // The lit instance goes on everything first. Done later, it would wipe out the assignments by
    // name below.
    arena->setShaderForAll(find("light_shader_instance"));
    assignNode(*arena, "arena", "Screen", "hover_screen_anim");
    for (const char* node : texturedTankNodes) assignNode(*arena, "arena", node, "light_texture_shader_instance");
    assignNode(*arena, "arena", "Floor", "texture_shader_instance");
    if (const SceneNode* floor = arena->getNode("Floor")) repeatTextureOf(*floor);
    for (const char* node : tribuneNodes) assignNode(*arena, "arena", node, "crowd_shader_instance");
    assignNode(*arena, "arena", "VolumMeterL1", "volumenter_instance_left");
    assignNode(*arena, "arena", "VolumMeterL2", "volumenter_instance_left");
    assignNode(*arena, "arena", "VolumMeterR1", "volumenter_instance_right");
    assignNode(*arena, "arena", "VolumMeterR2", "volumenter_instance_right");
}

// The arena draws the balloon only when asked to.
void HalvaneShaderCache::hideBalloon() {
    SceneNode* balloon = arena->getNode("Ballong");
    if (!balloon) return;
    balloon->setVisible(false, true);
    // The whole subtree gets the lit instance, then the balloon node alone the textured one; the
    // other way round the subtree call would overwrite it.
    balloon->setShaderTree(find("light_shader_instance"));
    balloon->setShaderInstance(find("texture_shader_instance"));
}

void HalvaneShaderCache::assignDisplay() {
    SceneNode* display = arena->getNode("Display");
    // Display, like the balloon and WireRoboCube, is optional: its absence is not reported.
    if (!display) return;
    repeatTextureOf(*display);
    // The same instance is on the Screen node, so one change of its texture offset moves the
    // picture on both.
    display->setShaderInstance(find("hover_screen_anim"));
}

void HalvaneShaderCache::assignDroid() {
    // The base for the whole object, set before the RedGlow material gets its own instance.
    droid->setShaderForAll(find("light_shader_instance"));
    assignMaterial(*droid, "droid", "RedGlow", "red_glow_instance2");
}

void HalvaneShaderCache::assignMasterDroid() {
    masterDroid->setShaderForAll(find("light_shader_instance_fog"));
    assignNode(*masterDroid, "master_droid", "GlowingParts", "red_glow_instance");
}

void HalvaneShaderCache::assignArenaMaterials() {
    for (const char* material : texturedArenaMaterials)
        assignMaterial(*arena, "arena", material, "light_texture_shader_instance");
}

void HalvaneShaderCache::assignWireRoboCube() {
    if (SceneNode* cube = arena->getNode("WireRoboCube")) cube->setShaderTree(find("wire_robot_color"));
}

// Bars are numbered from 0 without gaps; the first missing number ends them.
void HalvaneShaderCache::addMeterBars() {
    // With V0, V1 and V3 in the arena, the loop stops at 2, and V3 keeps the shader it already
    // had.
    for (int n = 0;; ++n) {
        SceneNode* bar = arena->getNode("V" + std::to_string(n));
        if (!bar) break;
        const std::string name = "scale_y_" + std::to_string(n);
        registerInstance(name, std::make_unique<ScaleVolumMeterShader>(program("scale_y")));
        // Looked up again by name because the pointer was given away above, and because, if the
        // name was already taken, the bar must get the instance that the cache kept.
        bar->setShaderInstance(find(name));
    }
}

void HalvaneShaderCache::noteMissing(const std::string& what) { missing.push_back(what); }

void HalvaneShaderCache::reportMissing() const {
    if (missing.empty()) return;
    std::string list;
    // The separator goes in front of each name but the first, so two entries read "a, b".
    for (const std::string& what : missing) list += (list.empty() ? "" : ", ") + what;
    Log() << "HalvaneShaderCache: not found: " << list << "; the steps that need them are skipped";
}
