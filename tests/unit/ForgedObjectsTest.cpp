// The forge's 3D objects, written by its command and read back through the
// engine's object reader: every name the production looks up, the crowd's
// map addressing, the bars, the camera paths, the sizes the effects rely
// on, the triangle budgets and repeatability.
#include "forge/objects/ArenaLayout.h"
#include "forge/ForgeCommand.h"
#include "render/MeshBuffer.h"
#include "resources/FileBuffer.h"
#include "scene/Camera.h"
#include "scene/Material.h"
#include "scene/MeshExpansion.h"
#include "scene/NodeAnimation.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileParser.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace ArenaLayout;

// One forged object in three forms: the scene the engine's reader builds, the raw records the
// parser gives, and the file bytes for comparing one run with another.
struct Forged {
    std::unique_ptr<Scene> scene;
    ObjectData data;
    std::string bytes;
};

// Forges the three objects once for the whole suite and shares them between the tests, which only
// read them. Tests ask the scene for parents, materials and animations, and the records for index
// tuples and mesh bounds.
class ForgedObjects : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new ScratchDirectory;
        for (const char* name : {"arena", "droid", "master_droid"}) objects[name] = forge(name, scratch->directory());
    }
    static void TearDownTestSuite() {
        objects.clear();
        delete scratch;
        scratch = nullptr;
    }

    // A file that cannot be opened gives an empty string and no failure. Binary mode keeps line
    // endings as they are, so two results can be compared byte for byte.
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs the object command, then reads its result twice: through ObjectFile for the scene and
    // through ObjectFileParser for the records. The directory must end with a separator, because
    // the name is appended directly. The checks are EXPECT ones because the fatal ASSERT macros
    // cannot be used in a function that returns a value.
    static Forged forge(const std::string& name, const std::string& directory) {
        Forged forged;
        const std::string path = directory + name + ".obj";
        std::ostringstream out, err;
        EXPECT_EQ(ForgeCommand::run({"object", name, path}, out, err), 0) << err.str();
        ObjectFile file(path);
        // The upload is replaced by a function that does nothing, so this step sends no mesh to a
        // graphics device.
        file.setMeshUpload([](MeshBuffer&, const ExpandedMesh&) {});
        // The capture has to exist before the load starts, since any message written during it
        // counts as a failure below.
        CaptureLog captured;
        forged.scene = file.load();
        EXPECT_EQ(captured.take(), "") << name << " loads without a message";
        EXPECT_TRUE(forged.scene) << file.getError();
        FileBuffer buffer(path, FileBuffer::Read);
        ObjectFileParser parser(path);
        EXPECT_TRUE(parser.parseObject(buffer, forged.data)) << parser.getError();
        // The bytes of the object file and of the ".kf" file beside it are joined, so a difference
        // in either one shows when two runs are compared.
        forged.bytes = readBytes(path) + readBytes(path + ".kf");
        return forged;
    }

    // Only the names forged in SetUpTestSuite are valid here; at() throws for any other name
    // instead of adding an empty entry.
    static const Scene& scene(const std::string& name) { return *objects.at(name).scene; }
    static const ObjectData& data(const std::string& name) { return objects.at(name).data; }

    // Goes from the node's name to its record and from there to the mesh whose id the record
    // refers to. The caller must name a node that exists and has a mesh. Nodes that share a mesh
    // give the same record.
    static const MeshRecord& meshOf(const std::string& object, const std::string& node) {
        const ObjectData& d = data(object);
        const auto record = std::find_if(d.nodes.begin(), d.nodes.end(), [&](const NodeRecord& n) { return n.name == node; });
        const auto mesh = std::find_if(d.meshes.begin(), d.meshes.end(),
                                       [&](const MeshRecord& m) { return m.id == record->reference; });
        return *mesh;
    }

    // Static, because gtest makes a new fixture object for each test while the forged files and
    // scenes last for the suite.
    static ScratchDirectory* scratch;
    static std::map<std::string, Forged> objects;
};

ScratchDirectory* ForgedObjects::scratch = nullptr;
std::map<std::string, Forged> ForgedObjects::objects;

const char* arenaNodes[] = {
    "Ballong", "Hoverscreen", "Screen", "Display", "Banner", "Floor", "Jet1", "Jet2", "Jet3", "Jet4", "Jet5",
    "EngineLeft", "EngineRight", "TankBody", "TankTurret", "TankBarrel", "TankBody2", "TankTurret2", "TankBarrel2",
    "FlagPole1", "FlagPole2", "TribuneBottomLeft", "TribuneBottomRight", "TribuneMiddleLeft", "TribuneMiddleRight",
    "TribuneTopLeft", "TribuneTopRight", "VolumMeterL1", "VolumMeterL2", "VolumMeterR1", "VolumMeterR2",
    "Volumeters", "WireRoboCube"};
const char* arenaMaterials[] = {"TankTracks", "ShieldSurface", "Wheel", "TorsoFrontSurface", "Tyre"};
const char* arenaCameras[] = {"Camera",     "FillerCam01", "FillerCam02", "CamCrowd",        "CamCrowd2",
                              "CamAbove",   "CamTopToDroids", "CamFollowPlanes", "CamFlag", "CamRLogo",
                              "CamDroid1",  "CamDroid2",   "CamDroid3",   "GroundToSkyCam"};

// EXPECT rather than ASSERT, so one run reports all the missing names and not just the first.
TEST_F(ForgedObjects, HoldEveryNameTheProductionLooksUp) {
    for (const char* name : arenaNodes) EXPECT_NE(scene("arena").getNode(name), nullptr) << name;
    for (const char* name : arenaMaterials) EXPECT_NE(scene("arena").getMaterial(name), nullptr) << name;
    for (const char* name : arenaCameras) EXPECT_NE(scene("arena").getCamera(name), nullptr) << name;
    EXPECT_NE(scene("droid").getNode("Droid"), nullptr);
    EXPECT_NE(scene("droid").getMaterial("RedGlow"), nullptr);
    EXPECT_NE(scene("master_droid").getNode("GlowingParts"), nullptr);
}

// A set refuses a second insert of the same name, which is what fails the check. Nodes and
// materials have separate sets, so a node and a material may share a name within an object.
TEST_F(ForgedObjects, NameEachNodeOnce) {
    for (const auto& [object, forged] : objects) {
        std::set<std::string> names;
        for (const NodeRecord& node : forged.data.nodes) EXPECT_TRUE(names.insert(node.name).second) << node.name;
        std::set<std::string> materials;
        for (const MaterialRecord& m : forged.data.materials) EXPECT_TRUE(materials.insert(m.name).second) << m.name;
    }
}

// The bars must run from V0 to V21 without a gap, all directly under the group. The check that V22
// is missing makes 21 the last number in the run.
TEST_F(ForgedObjects, NumberTheMeterBarsFromZeroToTwentyOneUnderTheGroup) {
    const SceneNode* group = scene("arena").getNode("Volumeters");
    ASSERT_NE(group, nullptr);
    for (int n = 0; n < 22; ++n) {
        const SceneNode* bar = scene("arena").getNode("V" + std::to_string(n));
        ASSERT_NE(bar, nullptr) << n;
        EXPECT_EQ(bar->getParent(), group);
        EXPECT_NE(bar->getMesh(), nullptr);
    }
    EXPECT_EQ(scene("arena").getNode("V22"), nullptr);
    // A bar's mesh stands on its origin, so scaling y grows it upwards.
    const MeshRecord& bar = meshOf("arena", "V0");
    // With bounds from 0 to 1 the y scale is also the bar's height: scaled by 5, it reaches from 0
    // to 5 in its parent's units and its foot stays put.
    EXPECT_FLOAT_EQ(bar.boundsMin.y, 0.0f);
    EXPECT_FLOAT_EQ(bar.boundsMax.y, 1.0f);
}

// Each spectator is a card of two triangles. The test turns the texture coordinates of a card's
// corners into texels of the map and requires one texel per card, inside the map and used by no
// other card in any of the six tribunes.
TEST_F(ForgedObjects, GiveEverySpectatorItsOwnTexelOfTheIntensityMap) {
    std::set<std::pair<int, int>> texels;
    for (const char* tribune : {"TribuneBottomLeft", "TribuneBottomRight", "TribuneMiddleLeft", "TribuneMiddleRight",
                                "TribuneTopLeft", "TribuneTopRight"}) {
        const MeshRecord& mesh = meshOf("arena", tribune);
        ASSERT_EQ(mesh.indices.size() % 18, 0u) << "two triangles of three corners per card";
        // A card takes 18 indices: six corners with three indices each.
        for (size_t card = 0; card < mesh.indices.size(); card += 18) {
            std::set<std::pair<int, int>> corners;
            for (size_t corner = 0; corner < 6; ++corner) {
                // The texture coordinate is the third index of a corner's tuple. For the card at
                // 18, corner 2 reads index 18 + 6 + 2 = 26. Coordinates come in pairs, so t is
                // doubled to reach u.
                const int32_t t = mesh.indices[card + corner * 3 + 2];
                // Multiplying by the map's size turns a coordinate between 0 and 1 into texels,
                // and the floor below gives the texel it lies in: a u of 2.5 / mapColumns falls in
                // column 2.
                const float u = mesh.texcoords[2 * t] * mapColumns, v = mesh.texcoords[2 * t + 1] * mapRows;
                corners.insert({static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v))});
            }
            // The set keeps distinct texels only, so a single entry means that all six corners
            // agree. A corner on the border to the next texel would already add a second one.
            ASSERT_EQ(corners.size(), 1u) << tribune << ": a card's corners lie in one texel";
            const auto texel = *corners.begin();
            EXPECT_GE(texel.first, 0);
            EXPECT_LT(texel.first, mapColumns);
            EXPECT_GE(texel.second, 0);
            EXPECT_LT(texel.second, mapRows);
            EXPECT_TRUE(texels.insert(texel).second) << tribune << " reuses texel " << texel.first << ", " << texel.second;
        }
    }
    // All texels are distinct and inside the map, so as many of them as the map holds means that
    // each is used exactly once and none is left without a spectator.
    EXPECT_EQ(texels.size(), static_cast<size_t>(mapColumns * mapRows));
}

// Follows each camera's path in quarter steps and compares its height with the arena below it.
// Keys alone would not do, since the path between two good keys can still cut through a stand.
TEST_F(ForgedObjects, GiveEveryCameraAPathOfKeysThatStaysInTheOpen) {
    for (const char* name : arenaCameras) {
        const NodeAnimation* path = scene("arena").getCamera(name)->getAnimation();
        ASSERT_NE(path, nullptr) << name;
        EXPECT_EQ(path->getPositionKeys().size(), 11u) << name;
        EXPECT_EQ(path->getRotationKeys().size(), 11u) << name;
        // A quarter is exact in binary, so the steps add up without error and the last sample
        // falls exactly on time 10.
        for (float t = 0; t <= 10.0f; t += 0.25f) {
            const Vec3 p = path->positionAt(t);
            // The arena is a straight piece with rounded ends, so distance is measured from its
            // middle line. Beside the straight piece this is just the size of z. Beyond it the
            // distance runs from the end of the line: 3 past the end with z at 4 gives 5.
            const float outOfEnds = std::max(std::fabs(p.x) - straightHalf, 0.0f);
            const float fromMiddle = std::sqrt(outOfEnds * outOfEnds + p.z * p.z);
            // The limits are tested from the floor outwards and a later match replaces an earlier
            // one, so the order matters: floor, wall, the tier below the camera, then the parapet.
            float ground = 0;
            if (fromMiddle >= floorHalfWidth) ground = wallHeight;
            if (fromMiddle >= standStart) {
                // Whole tier runs behind the stand's start give the tier: 2.5 runs in is tier 2.
                // The minimum keeps the back edge and anything beyond it on the last tier.
                const int tier = std::min(tiers - 1, static_cast<int>((fromMiddle - standStart) / tierRun));
                ground = tierTop(tier) + 3.0f;  // above the spectators' heads
            }
            if (fromMiddle >= standEnd) ground = tierTop(tiers - 1) + 5.0f;  // over the parapet
            EXPECT_GT(p.y, ground + 1.0f) << name << " at time " << t << " is at (" << p.x << ", " << p.y << ", "
                                          << p.z << ")";
        }
    }
}

TEST_F(ForgedObjects, AnimateTheBalloonTheHoverScreenTheFirstJetAndTheTanks) {
    for (const char* name : {"Ballong", "Hoverscreen", "Jet1", "TankBody", "TankTurret", "TankBarrel", "TankBody2",
                             "TankTurret2", "TankBarrel2"}) {
        const NodeAnimation* animation = scene("arena").getNode(name)->getAnimation();
        ASSERT_NE(animation, nullptr) << name;
        // Position keys everywhere: a node with rotation keys only would keep
        // the world translation the last update left in it.
        EXPECT_TRUE(animation->hasPositionKeys()) << name;
    }
}

// The other four jets hang under the first one and have no animation of their own, so its path
// carries the whole formation. A path on one of them would be added to the lead's movement.
TEST_F(ForgedObjects, FlyTheJetsAsOneFormationOnTheFirstJetsMesh) {
    const SceneNode* lead = scene("arena").getNode("Jet1");
    for (const char* name : {"Jet2", "Jet3", "Jet4", "Jet5"}) {
        const SceneNode* jet = scene("arena").getNode(name);
        EXPECT_EQ(jet->getParent(), lead) << name;
        EXPECT_EQ(jet->getMesh(), lead->getMesh()) << name;
        EXPECT_EQ(jet->getAnimation(), nullptr) << name;
    }
    // The engines belong to the hover screen, not to a jet.
    for (const char* name : {"EngineLeft", "EngineRight"}) {
        EXPECT_EQ(scene("arena").getNode(name)->getParent(), scene("arena").getNode("Hoverscreen")) << name;
    }
    // The nose points along +x, where the plumes stream away from.
    const MeshRecord& jet = meshOf("arena", "Jet1");
    // The origin lies inside the jet's length: the nose reaches more than 10 units ahead of it and
    // the tail ends behind it.
    EXPECT_GT(jet.boundsMax.x, 10.0f);
    EXPECT_LT(jet.boundsMin.x, 0.0f);
}

// The barrel starts at its origin and runs up y for more than 7 units, so turning the node swings
// it about its rear end. Both tanks must use the same mesh.
TEST_F(ForgedObjects, PointTheBarrelsAlongTheirYAxis) {
    const MeshRecord& barrel = meshOf("arena", "TankBarrel");
    EXPECT_FLOAT_EQ(barrel.boundsMin.y, 0.0f);
    EXPECT_GT(barrel.boundsMax.y, 7.0f);
    EXPECT_LT(barrel.boundsMax.x, 0.5f);
    EXPECT_LT(barrel.boundsMax.z, 0.5f);
    EXPECT_EQ(scene("arena").getNode("TankBarrel2")->getMesh(), scene("arena").getNode("TankBarrel")->getMesh());
}

// The floor must reach beyond the outermost droid places and the carpet on all four sides. Equal
// lowest and highest y of 0 mean that it is flat and at world height 0.
TEST_F(ForgedObjects, LayAFloorThatHoldsEveryFormationAndTheCarpet) {
    const SceneNode* floor = scene("arena").getNode("Floor");
    const Vec3 lo = floor->worldBoundsMin(), hi = floor->worldBoundsMax();
    // Side grid to x 164 and centred grid from x -56, rows from z -12 to 16, rings of radius 42.
    EXPECT_LT(lo.x, -58.0f);
    EXPECT_GT(hi.x, 166.0f);
    EXPECT_LT(lo.z, -44.0f);
    EXPECT_GT(hi.z, 44.0f);
    EXPECT_FLOAT_EQ(lo.y, 0.0f);
    EXPECT_FLOAT_EQ(hi.y, 0.0f);
    // The grid off to the side fits inside the rounded end as well.
    const float dx = 166.0f - straightHalf, dz = 18.0f;
    EXPECT_LT(std::max(dx, 0.0f) * std::max(dx, 0.0f) + dz * dz, floorHalfWidth * floorHalfWidth);
}

// All nodes must hang under "Droid" with a local matrix equal to a default one, so part positions
// have to be in the vertices themselves. The lowest point of -3.5 fits the formations, whose slots
// lie at y 3.5: the feet come out at 0, the height of the floor.
TEST_F(ForgedObjects, KeepEveryDroidNodeAtTheIdentityWithItsFeetOnTheFloor) {
    const SceneNode* droid = scene("droid").getNode("Droid");
    ASSERT_NE(droid, nullptr);
    EXPECT_EQ(droid->getParent(), nullptr);
    float lowest = 0;
    int redParts = 0;
    for (const auto& node : scene("droid").getNodes()) {
        EXPECT_TRUE(node->getLocalMatrix() == Matrix4()) << node->getName();
        // Climbs to the topmost parent. A second root would end the climb at another node than
        // "Droid" and fail.
        const SceneNode* up = node.get();
        while (up->getParent()) up = up->getParent();
        EXPECT_EQ(up, droid) << node->getName() << " is in the subtree";
        lowest = std::min(lowest, node->worldBoundsMin().y);
        if (node->getMaterial() == scene("droid").getMaterial("RedGlow")) ++redParts;
    }
    EXPECT_FLOAT_EQ(lowest, -3.5f);
    EXPECT_GE(redParts, 1);
}

// Finds the range of texture coordinates that each of the two meshes uses. With the highest v at 1
// and a height of 0.140625, v runs from 0.859375 to 1, while u starts at 0 and has the same
// extent.
TEST_F(ForgedObjects, ShowTheFirstScreenFrameAndAWindowOfTheGreeting) {
    for (const char* name : {"Screen", "Display"}) {
        const MeshRecord& mesh = meshOf("arena", name);
        // The limits start far outside any real coordinate, so the first corner replaces them.
        float uMin = 1e9f, uMax = -1e9f, vMin = 1e9f, vMax = -1e9f;
        // Starting at 2 and stepping by 3 visits only the texture coordinate index of each corner.
        for (size_t i = 2; i < mesh.indices.size(); i += 3) {
            const int32_t t = mesh.indices[i];
            uMin = std::min(uMin, mesh.texcoords[2 * t]);
            uMax = std::max(uMax, mesh.texcoords[2 * t]);
            vMin = std::min(vMin, mesh.texcoords[2 * t + 1]);
            vMax = std::max(vMax, mesh.texcoords[2 * t + 1]);
        }
        EXPECT_FLOAT_EQ(vMax, 1.0f) << name;
        EXPECT_FLOAT_EQ(vMax - vMin, 0.140625f) << name;
        EXPECT_FLOAT_EQ(uMin, 0.0f) << name;
        EXPECT_FLOAT_EQ(uMax, 0.140625f) << name;
    }
    // Both meshes share one material, so whatever changes it shows on both.
    EXPECT_EQ(scene("arena").getNode("Screen")->getMaterial(), scene("arena").getNode("Display")->getMaterial());
}

// The lower limits matter as well as the upper ones: they catch an object that has lost part of
// its geometry. The five jets count the lead's mesh five times, since each of them is drawn.
TEST_F(ForgedObjects, StayWithinTheirTriangleBudgets) {
    const std::map<std::string, std::pair<size_t, size_t>> budgets = {
        {"arena", {12000, 21000}}, {"droid", {150, 350}}, {"master_droid", {1500, 3500}}};
    for (const auto& [name, budget] : budgets) {
        // Every drawn node counts, shared meshes once per node; an index tuple has three slots.
        size_t triangles = 0;
        for (const NodeRecord& node : data(name).nodes) {
            // Three corners of three indices make nine per triangle, so 36 indices count as 4
            // triangles.
            if (node.type == NodeRecord::Mesh) triangles += meshOf(name, node.name).indices.size() / 9;
        }
        EXPECT_GE(triangles, budget.first) << name;
        EXPECT_LE(triangles, budget.second) << name;
    }
}

// Forges each object a second time in another directory and compares all bytes of both files.
// Anything that varies between runs, such as a time, an unseeded random number or the output path,
// would show here if it got into a file.
TEST_F(ForgedObjects, ComeOutTheSameEveryTime) {
    ScratchDirectory again;
    for (const auto& [name, forged] : objects) {
        EXPECT_EQ(forge(name, again.directory()).bytes, forged.bytes) << name;
    }
}

}  // namespace
