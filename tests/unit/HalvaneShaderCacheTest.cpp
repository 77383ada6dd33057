// The production's shader cache on small stand-ins for its three objects:
// the instances it registers, and which instance each node ends up with.
#include "../support/CaptureLog.h"
#include "../support/PoolGuard.h"
#include "arena/VolMeterShader.h"
#include "crowd/CrowdShader.h"
#include "crowd/ScaleVolumMeterShader.h"
#include "droids/RobotTransShader.h"
#include "HalvaneShaderCache.h"
#include "ProductionObjects.h"

#include "core/VKNDemosys.h"
#include "render/ShaderColor.h"
#include "render/ShaderTexture.h"
#include "render/ShaderTextureColor.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "scene/Material.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <typeindex>

namespace {

// The programs that the cache looks up. A name dropped here turns up in the cache's log line, so
// the tests that expect an empty log would fail.
const char* const programNames[] = {"light_directional", "light_directional_fog", "light_textured_directional",
                                    "texture", "crowd", "color", "volmeter", "texturetrans", "texturecolor",
                                    "scale_y", "color_pattern"};

// Gives each test its own three pools, reached by the cache through the static pointers in
// VKNDemosys, and one cache to fill. A test first adds the objects it needs, then calls
// createInstances, then looks at the nodes and at the cache by name.
class HalvaneShaderCacheTest : public testing::Test {
protected:
    // The pools must exist before anything is added, so emptyPools comes first. Objects are left
    // out here because each test chooses its own arena.
    void SetUp() override {
        emptyPools();
        // Never built: the cache only hands the programs on.
        for (const char* name : programNames) shaders->add(name, std::make_unique<Shader>());
        textures->add("sprite", std::make_unique<Texture>("sprite.png", 0));
    }
    // Assigning a new pool destroys the old one with the textures and programs it owns, so
    // pointers taken from it earlier must not be used afterwards. The static pointers have to
    // follow at once, or the cache would read a destroyed pool.
    void emptyPools() {
        objects = std::make_unique<DataObjectPool>();
        textures = std::make_unique<DataTexturePool>();
        shaders = std::make_unique<DataShaderPool>();
        VKNDemosys::objectPool = objects.get();
        VKNDemosys::texturePool = textures.get();
        VKNDemosys::shaderPool = shaders.get();
    }

    // Loads the three objects that the cache dresses; parts only changes the arena. The material
    // lookups below are dereferenced without a check, so each arena variant has to contain
    // Concrete and Led.
    void addObjects(const ArenaParts& parts = {}) {
        objects->add("arena", loadObject(arenaObject(parts), scratch, "arena.obj"));
        objects->add("droid", loadObject(droidObject(), scratch, "droid.obj"));
        objects->add("master_droid", loadObject(masterDroidObject(), scratch, "master.obj"));
        // Textured materials as the loading stage binds them.
        objects->get("arena")->getMaterial("Concrete")->setTexture(&floorPaint);
        // Materials get the address of a fixture member, so a test can later read from that member
        // what the cache changed on the bound texture.
        objects->get("arena")->getMaterial("Led")->setTexture(&ledPaint);
    }

    // The capture lasts only for this one call, so the returned text holds what the cache logged
    // and nothing from loading the objects.
    std::string createInstances() {
        CaptureLog log;
        cache.createInstances();
        return log.text();
    }

    // The name of the cache's instance that the node has, "" for none, "?" for one not in the cache.
    std::string instanceOf(const std::string& object, const std::string& node) const {
        // A node that does not exist gets its own marker, so a misspelt name in a table is not
        // mistaken for a node without an instance.
        const SceneNode* found = objects->get(object)->getNode(node);
        if (!found) return "(no node)";
        const ShaderInstance* instance = found->getShaderInstance();
        if (!instance) return "";
        // The cache is searched by name only, so the way back from an instance to its name is to
        // try each known name and compare pointers.
        for (const std::string& name : registered)
            if (cache.find(name) == instance) return name;
        // Bar instances are numbered, so they are tried apart from the fixed names. The limit of
        // 32 only has to exceed the ten bars of the full arena; numbers that were not registered
        // give null, which cannot equal the instance here.
        for (int n = 0; n < 32; ++n)
            if (cache.find("scale_y_" + std::to_string(n)) == instance) return "scale_y_" + std::to_string(n);
        return "?";
    }

    // For nodes known to be in the arena only: a missing one would be dereferenced as null.
    bool visible(const std::string& node) const { return objects->get("arena")->getNode(node)->isVisible(); }

    // The names that are registered whatever the pools contain. The scale_y instances are left out
    // because their number follows the bars found in the arena.
    const std::vector<std::string> registered = {
        "light_shader_instance", "light_shader_instance_fog", "texture_shader_instance", "crowd_shader_instance",
        "red_glow_instance", "red_glow_instance2", "volumenter_instance_left", "volumenter_instance_right",
        "wheel_rotate_shader_instance", "hover_screen_anim", "wire_robot_texture", "wire_robot_color",
        "light_texture_shader_instance"};

    // The pools are owned here, while VKNDemosys only has plain pointers to them; whoever replaces
    // one must also set the static pointer.
    std::unique_ptr<DataObjectPool> objects;
    std::unique_ptr<DataTexturePool> textures;
    std::unique_ptr<DataShaderPool> shaders;
    // Members are destroyed in reverse order of declaration, so the guard goes while the pools
    // still exist. Keep it below them.
    PoolGuard poolGuard;  // after the pools
    Texture floorPaint{"floor.png", 0};
    Texture ledPaint{"led.png", 0};
    HalvaneShaderCache cache;
    ScratchDirectory scratch;
};

TEST_F(HalvaneShaderCacheTest, RegistersEveryInstanceWithItsClassAndProgram) {
    // type_index wraps the result of typeid so that it can be stored in a row and compared.
    struct Row {
        const char* name;
        std::type_index type;
        const char* program;
    };
    const Row table[] = {
        {"light_shader_instance", typeid(ShaderInstance), "light_directional"},
        {"light_shader_instance_fog", typeid(ShaderInstance), "light_directional_fog"},
        {"texture_shader_instance", typeid(ShaderTexture), "texture"},
        {"crowd_shader_instance", typeid(CrowdShader), "crowd"},
        {"red_glow_instance", typeid(ShaderColor), "color"},
        {"red_glow_instance2", typeid(ShaderColor), "color_pattern"},
        {"volumenter_instance_left", typeid(VolMeterShader), "volmeter"},
        {"volumenter_instance_right", typeid(VolMeterShader), "volmeter"},
        {"wheel_rotate_shader_instance", typeid(RobotTransShader), "texturetrans"},
        {"hover_screen_anim", typeid(RobotTransShader), "texturetrans"},
        {"wire_robot_texture", typeid(ShaderTextureColor), "texturecolor"},
        {"wire_robot_color", typeid(ShaderColor), "color"},
        {"light_texture_shader_instance", typeid(ShaderTexture), "light_textured_directional"},
        {"scale_y_0", typeid(ScaleVolumMeterShader), "scale_y"},
        {"scale_y_9", typeid(ScaleVolumMeterShader), "scale_y"},
    };
    addObjects();
    EXPECT_EQ(createInstances(), "");
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const ShaderInstance* instance = cache.find(row.name);
        // Needed before the next check: typeid on a dereferenced null pointer would throw.
        ASSERT_NE(instance, nullptr);
        // Compares the exact class. A dynamic_cast would also accept a derived class, so a
        // ShaderTexture could pass where a plain ShaderInstance is expected.
        EXPECT_EQ(std::type_index(typeid(*instance)), row.type);
        EXPECT_EQ(instance->getShader(), shaders->getShader(row.program));
    }
    // Ten bars are numbered from 0, so scale_y_9 is the last one.
    EXPECT_EQ(cache.find("scale_y_10"), nullptr);
    // Both are ShaderColor on the program 'color', yet they must be two objects, or a change to
    // one would show on the nodes of the other.
    EXPECT_NE(cache.find("red_glow_instance"), cache.find("wire_robot_color"));

    // The crowd's map is 256 x 24; the sprite repeats and is also its first map.
    const auto* crowd = dynamic_cast<CrowdShader*>(cache.find("crowd_shader_instance"));
    EXPECT_EQ(crowd->getColumns(), 256);
    EXPECT_EQ(crowd->getRows(), 24);
    // The same pointer as in the pool, so the wrap modes checked next belong to the texture that
    // the crowd really uses.
    EXPECT_EQ(crowd->getIntensityMap(), textures->getTexture("sprite"));
    EXPECT_EQ(textures->getTexture("sprite")->getWrapS(), static_cast<GLenum>(GL_REPEAT));
    EXPECT_EQ(textures->getTexture("sprite")->getWrapT(), static_cast<GLenum>(GL_REPEAT));
}

// Steps overlap and a later one replaces what an earlier one assigned, so the table lists the
// final winner for each node. Gondola keeps the light given to the balloon's subtree, for example,
// while Display below ends with the scrolling instance. Reordering the steps in the cache shows up
// here.
TEST_F(HalvaneShaderCacheTest, AssignsInstancesByNodeMaterialAndSubtreeInStepOrder) {
    const std::map<std::string, std::string> arena = {
        {"Stand", "light_shader_instance"},
        {"Hoverscreen", "light_shader_instance"},
        {"Screen", "hover_screen_anim"},
        {"Banner", "light_texture_shader_instance"},
        {"TankBarrel2", "light_texture_shader_instance"},
        {"Floor", "texture_shader_instance"},
        {"TribuneBottomLeft", "crowd_shader_instance"},
        {"TribuneTopRight", "crowd_shader_instance"},
        {"VolumMeterL1", "volumenter_instance_left"},
        {"VolumMeterL2", "volumenter_instance_left"},
        {"VolumMeterR1", "volumenter_instance_right"},
        {"VolumMeterR2", "volumenter_instance_right"},
        // The balloon: its subtree lit, the node itself textured, the display scrolling.
        {"Ballong", "texture_shader_instance"},
        {"Gondola", "light_shader_instance"},
        {"Display", "hover_screen_anim"},
        // By material, one pass per name.
        {"Track", "light_texture_shader_instance"},
        {"Shield", "light_texture_shader_instance"},
        {"Wheel1", "light_texture_shader_instance"},
        {"Torso", "light_texture_shader_instance"},
        {"Tyre1", "light_texture_shader_instance"},
        // The wire cube's subtree comes after the materials, the bars last of all.
        {"WireRoboCube", "wire_robot_color"},
        {"WireEdge", "wire_robot_color"},
        {"Volumeters", "light_shader_instance"},
        {"V0", "scale_y_0"},
        {"V3", "scale_y_3"},
        {"V9", "scale_y_9"},
    };
    addObjects();
    createInstances();
    for (const auto& [node, instance] : arena) EXPECT_EQ(instanceOf("arena", node), instance) << node;
    // The droid is lit without fog and the master droid with it; the visor and the glowing parts
    // end with a glow instance of their own instead of the light.
    EXPECT_EQ(instanceOf("droid", "Droid"), "light_shader_instance");
    EXPECT_EQ(instanceOf("droid", "Visor"), "red_glow_instance2");
    EXPECT_EQ(instanceOf("master_droid", "Body"), "light_shader_instance_fog");
    EXPECT_EQ(instanceOf("master_droid", "Head"), "light_shader_instance_fog");
    EXPECT_EQ(instanceOf("master_droid", "GlowingParts"), "red_glow_instance");

    // The balloon's nodes receive their instances and are hidden all the same. Floor is the
    // counter-check that the rest of the arena stays visible.
    EXPECT_FALSE(visible("Ballong"));
    EXPECT_FALSE(visible("Gondola"));
    EXPECT_FALSE(visible("Display"));
    EXPECT_TRUE(visible("Floor"));
    // Neither texture is in the texture pool, so the cache can only have reached them through the
    // materials that addObjects bound them to.
    EXPECT_EQ(floorPaint.getWrapS(), static_cast<GLenum>(GL_REPEAT));
    EXPECT_EQ(ledPaint.getWrapT(), static_cast<GLenum>(GL_REPEAT));
}

// Each case leaves out one part of the arena and lists nodes from other steps, to show that those
// steps still ran and that nothing was logged.
TEST_F(HalvaneShaderCacheTest, AMissingOptionalPartSkipsOnlyItsStep) {
    struct Case {
        const char* name;
        ArenaParts parts;
        std::map<std::string, std::string> expected;
    };
    // The values in braces are, in order: balloon, display, wire cube and the number of bars.
    const Case cases[] = {
        {"no balloon: the display is a root and still scrolls",
         {false, true, true, 10},
         {{"Display", "hover_screen_anim"}, {"WireEdge", "wire_robot_color"}, {"V9", "scale_y_9"}}},
        {"no display",
         {true, false, true, 10},
         {{"Ballong", "texture_shader_instance"}, {"Display", "(no node)"}, {"WireEdge", "wire_robot_color"}}},
        {"no wire cube: its material pass stands",
         {true, true, false, 10},
         {{"WireEdge", "(no node)"}, {"Tyre1", "light_texture_shader_instance"}, {"V9", "scale_y_9"}}},
        {"no bars", {true, true, true, 0}, {{"Volumeters", "light_shader_instance"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty object pool, while textures and programs stay as SetUp
        // made them. The static pointer must be set again because the assignment has just
        // destroyed the pool it pointed to.
        objects = std::make_unique<DataObjectPool>();
        VKNDemosys::objectPool = objects.get();
        // A new cache for each case, because a name that is already registered keeps its old
        // instance and the bars of the previous case would still be found.
        HalvaneShaderCache fresh;
        addObjects(c.parts);
        CaptureLog log;
        fresh.createInstances();
        EXPECT_EQ(log.text(), "");
        for (const auto& [node, instance] : c.expected) {
            // Looked up directly because instanceOf searches the fixture's cache, which this test
            // never fills.
            const SceneNode* found = objects->get("arena")->getNode(node);
            if (instance == "(no node)") {
                EXPECT_EQ(found, nullptr) << node;
            } else {
                ASSERT_NE(found, nullptr) << node;
                EXPECT_EQ(found->getShaderInstance(), fresh.find(instance)) << node;
            }
        }
        // Without bars not even the first numbered instance may be registered; with them it has to
        // be there.
        EXPECT_EQ(fresh.find("scale_y_0") != nullptr, c.parts.bars > 0);
    }
}

TEST_F(HalvaneShaderCacheTest, BarsEndAtTheFirstMissingNumber) {
    ObjectBuilder arena;
    // V2 is missing, so the walk registers V0 and V1 and stops. V3 and V10 exist but are never
    // reached.
    for (const char* name : {"V0", "V1", "V3", "V10"}) arena.node(name);
    objects->add("arena", loadObject(arena.data, scratch, "bars.obj"));
    createInstances();
    EXPECT_NE(cache.find("scale_y_1"), nullptr);
    EXPECT_EQ(cache.find("scale_y_3"), nullptr);
    // A bar beyond the gap is not left bare: it keeps the light that the arena's nodes received
    // earlier.
    EXPECT_EQ(objects->get("arena")->getNode("V3")->getShaderInstance(), cache.find("light_shader_instance"));
}

TEST_F(HalvaneShaderCacheTest, AnInstanceRegisteredFirstKeepsItsNameAndItsNodes) {
    addObjects();
    auto* own = new ShaderColor;
    // The name is taken before createInstances runs, by a class other than the cache's own
    // RobotTransShader. The cache must then use the instance it finds under that name for both
    // nodes that normally scroll.
    ASSERT_TRUE(cache.add("hover_screen_anim", own));
    createInstances();
    EXPECT_EQ(cache.find("hover_screen_anim"), own);
    EXPECT_EQ(objects->get("arena")->getNode("Screen")->getShaderInstance(), own);
    EXPECT_EQ(objects->get("arena")->getNode("Display")->getShaderInstance(), own);
}

TEST_F(HalvaneShaderCacheTest, ReportsEveryMissingNameInOneLineAndStillRegisters) {
    ObjectBuilder arena;
    arena.node("Floor");
    arena.node("Tyre1", -1, arena.material("Tyre"));
    // Throws away the programs and the sprite that SetUp added. The arena is added afterwards, and
    // its presence alone keeps the cache from calling itself idle.
    emptyPools();
    objects->add("arena", loadObject(arena.data, scratch, "bare.obj"));
    shaders->add("light_directional", std::make_unique<Shader>());

    const std::string log = createInstances();

    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // With 0 as its position, rfind only tries the start of the text, so this tests a prefix. It
    // fixes the order objects, textures, programs; 'light_directional' is absent because it was
    // added above.
    EXPECT_EQ(log.rfind("HalvaneShaderCache: not found: 3D object 'droid', 3D object 'master_droid', "
                        "texture 'sprite', shader program 'light_directional_fog', ",
                        0),
              0u)
        << log;
    // Samples from the rest of the line, whose order is not fixed here: a program, the first and a
    // later kind of node, and a material.
    for (const char* name : {"shader program 'color_pattern'", "node 'Screen' of 'arena'",
                             "node 'VolumMeterR2' of 'arena'", "material 'TankTracks' of 'arena'"})
        EXPECT_NE(log.find(name), std::string::npos) << name;
    // The closing quote limits the match to a name that ends in Tyre. That material exists, so
    // reporting it would be wrong.
    EXPECT_EQ(log.find("Tyre'"), std::string::npos);
    EXPECT_EQ(log.find("Ballong"), std::string::npos);  // guarded steps are skipped quietly

    // A missing material assigns nothing: the node without a material keeps the light.
    EXPECT_EQ(objects->get("arena")->getNode("Floor")->getShaderInstance(), cache.find("texture_shader_instance"));
    // The one material that is present still gets its pass, although other material names are
    // missing.
    EXPECT_EQ(objects->get("arena")->getNode("Tyre1")->getShaderInstance(),
              cache.find("light_texture_shader_instance"));
    // A missing program does not stop the registration: the instance exists under its name and has
    // a null shader.
    ASSERT_NE(cache.find("crowd_shader_instance"), nullptr);
    EXPECT_EQ(cache.find("crowd_shader_instance")->getShader(), nullptr);
}

// Another production has none of Halvane's objects: one line says the cache
// is idle, whichever programs and textures that production happens to share.
TEST_F(HalvaneShaderCacheTest, WithoutHalvanesObjectsSaysInOneLineThatItIsIdle) {
    const std::string idle =
        "HalvaneShaderCache: idle: the production has none of the objects 'arena', 'droid' and 'master_droid' "
        "that it dresses\n";
    // First the bare case, with no programs or textures either: still the idle line alone, not a
    // list of missing names.
    emptyPools();
    EXPECT_EQ(createInstances(), idle);
    for (const std::string& name : registered) EXPECT_NE(cache.find(name), nullptr) << name;

    // A second cache, since the first one already holds its instances, made while the pools were
    // empty.
    HalvaneShaderCache another;
    emptyPools();
    shaders->add("texture", std::make_unique<Shader>());
    textures->add("sprite", std::make_unique<Texture>("sprite.png", 0));
    CaptureLog log;
    another.createInstances();
    EXPECT_EQ(log.text(), idle);
    // Idle only concerns the nodes: a program that the pool does have is still handed to its
    // instance.
    EXPECT_EQ(another.find("texture_shader_instance")->getShader(), shaders->getShader("texture"));
}

}  // namespace
