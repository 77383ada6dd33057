/*
 * Loads object files from disk into a scene and checks what is built, what is printed and which
 * data is refused. The fixture writes an object file and, when there are tracks, its .kf
 * companion, then loads both with a callback in place of the OpenGL upload. Its load helper leaves
 * the error text, the uploaded vertices and the texture entries in the fixture for the test to
 * inspect. Broken input falls into two kinds here: damaged files fail the load, while bad meshes,
 * links or track targets are reported and the rest of the scene is kept.
 */
#include "render/MeshBuffer.h"
#include "resources/FileBuffer.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/MeshExpansion.h"
#include "scene/NodeAnimation.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "script/ParameterGroup.h"

#include "SampleObject.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

class ObjectFileLoad : public testing::Test {
protected:
    void SetUp() override {
        // The test's own name in the path keeps tests from touching each other's files. Leftovers
        // of an aborted run are removed first, since an old .kf would be loaded along with the new
        // object.
        path = testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".obj";
        std::remove(path.c_str());
        std::remove((path + ".kf").c_str());
    }
    void TearDown() override {
        std::remove(path.c_str());
        std::remove((path + ".kf").c_str());
    }

    // The writer refuses inconsistent data, so this serves for valid objects. A failed assertion
    // ends this helper but not the calling test.
    void save(const ObjectData& data) {
        ObjectFileWriter writer;
        ASSERT_TRUE(writer.save(data, path)) << writer.getError();
    }
    // Writes the data unchecked, as a broken exporter would.
    void saveRaw(const ObjectData& data) {
        FileBuffer out(path, FileBuffer::Write);
        ObjectFileWriter::appendObject(data, out);
        ASSERT_TRUE(out.save());
        // Returns without touching the disk, so a .kf written earlier in the same test stays
        // there, unlike with save.
        if (data.tracks.empty()) return;
        FileBuffer keyframes(path + ".kf", FileBuffer::Write);
        ObjectFileWriter::appendKeyframes(data, keyframes);
        ASSERT_TRUE(keyframes.save());
    }

    // Loads without OpenGL: the expanded vertices are kept by mesh id.
    std::unique_ptr<Scene> load(std::string* printed = nullptr) {
        ObjectFile file(path);
        file.setGraphicsSection(&graphics);
        // The key is the number of uploads so far, so uploaded[0] is the first mesh handed over,
        // whatever its id. A second load in one test would go on counting.
        file.setMeshUpload([this](MeshBuffer& mesh, const ExpandedMesh& vertices) {
            uploaded[static_cast<int>(uploaded.size())] = vertices.floats;
            (void)mesh;
        });
        // Has to exist before the load starts, or the messages would miss printed.
        CaptureLog captured;
        std::unique_ptr<Scene> scene = file.load();
        const std::string out = captured.take();
        if (printed) *printed = out;
        // Runs with each load, so success and failure are both held to the same rule: loaded means
        // a scene was returned.
        EXPECT_EQ(file.isLoaded(), scene != nullptr);
        // The ObjectFile ends with this function, so its text is copied out, and the returned
        // scene has to work without it.
        error = file.getError();
        return scene;
    }

    static std::vector<std::string> childNames(const SceneNode& node) {
        std::vector<std::string> names;
        for (int i = 0; i < node.childCount(); ++i) names.push_back(node.getChild(i)->getName());
        return names;
    }

    std::string path;
    std::string error;
    ParameterGroup graphics{"graphics"};
    std::map<int, std::vector<float>> uploaded;
};

}  // namespace

TEST_F(ObjectFileLoad, BuildsTheSceneTheWriterDescribed) {
    save(sampleObject());
    // An entry set before the load must survive it, as the check on other.png further down shows.
    graphics.set("other.png", "kept");
    std::string printed;
    std::unique_ptr<Scene> scene = load(&printed);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(printed, "");

    SceneNode* root = scene->getNode("Root");
    SceneNode* body = scene->getNode("Body");
    SceneNode* hatch = scene->getNode("Hatch");
    ASSERT_TRUE(root && body && hatch);
    EXPECT_EQ(scene->getRoots(), std::vector<SceneNode*>{root});
    EXPECT_EQ(childNames(*root), std::vector<std::string>{"Body"});
    EXPECT_EQ(hatch->getParent(), body);
    EXPECT_EQ(root->getLocalMatrix().translation(), (Vec3{1, 2, 3}));

    ASSERT_TRUE(body->getMesh());
    EXPECT_EQ(body->getMesh()->getMeshId(), 10);
    EXPECT_EQ(body->getMesh()->getName(), "Tri");
    EXPECT_EQ(hatch->getMesh()->getBoundsMax(), (std::array<float, 3>{1, 1, 0}));
    // Eight floats per vertex: position, normal, texture coordinates. The second vertex reads 1,
    // 0, 0, then 0, 0, 1, then 1, 1; three vertices make 24 floats.
    EXPECT_EQ(uploaded[0],
              (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0}));

    // Compares pointers: the node shares the scene's material and has no copy of its own.
    EXPECT_EQ(body->getMaterial(), scene->getMaterial("Steel"));
    EXPECT_EQ(body->getMaterial()->getTextureName(), "hull.png");
    EXPECT_EQ(body->getMaterial()->diffuse()[1], 0.5f);
    EXPECT_EQ(hatch->getMaterial()->getTextureName(), "");  // texture id 99 names nothing
    EXPECT_EQ(graphics.get("hull.png"), "hull.png, GL_TEXTURE_2D, GEN_MIPMAP");
    EXPECT_EQ(graphics.get("other.png"), "kept");

    // World bounds: mesh corners moved by the local translations up the chain.
    EXPECT_EQ(hatch->worldBoundsMin(), (Vec3{0, 2, 4}));
    EXPECT_EQ(scene->getBoundsMin(), (Vec3{0, 0, 0}));  // the empty root counts as (0, 0, 0)
    EXPECT_EQ(scene->getBoundsMax(), (Vec3{2, 4, 4}));
    ASSERT_EQ(scene->getMeshGroups().size(), 2u);

    Camera* camera = scene->getCamera("Cam");
    ASSERT_TRUE(camera && camera->getAnimation());
    EXPECT_EQ(camera->getMatrix().translation(), (Vec3{0, 0, 10}));
    Light* sun = scene->getLight("Sun");
    ASSERT_TRUE(sun && sun->getAnimation());
    EXPECT_EQ(sun->getColour(), (std::array<float, 4>{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(sun->getType(), 1);
    ASSERT_TRUE(body->getAnimation());
    EXPECT_EQ(body->getAnimation()->positionAt(1), (Vec3{10, 0, 0}));
    EXPECT_EQ(body->getAnimation()->getMode(), NodeAnimation::CatmullRom);
}

TEST_F(ObjectFileLoad, MissingFilesAndWrongVersionsFailWithTheExactText) {
    // SetUp has removed the file, so this load finds nothing; the error it leaves is all that
    // counts.
    load();
    EXPECT_EQ(error, "Object '" + path + "' not found");

    saveRaw(ObjectData{});
    FileBuffer patched(path, FileBuffer::Write);
    // The buffer gets nothing but the version, so the mismatch has to be reported before the
    // reader asks for more data; otherwise the text would speak of truncation.
    patched.appendInt(2);
    ASSERT_TRUE(patched.save());
    EXPECT_FALSE(load());
    EXPECT_EQ(error,
              "Invalid object version in file '" + path + "', File version states version 2. Expected version 1.");
}

TEST_F(ObjectFileLoad, BrokenMeshesAreSkippedAndTheirNodesReported) {
    ObjectData data = sampleObject();
    data.meshes[0].positions.clear();  // normals and texture coordinates alone
    // The quad has positions 0 to 3, so 4 is the first index outside.
    data.meshes[1].indices[2] = 4;
    data.tracks.clear();
    // save would refuse both meshes, so the data goes to disk unchecked.
    saveRaw(data);
    std::string printed;
    std::unique_ptr<Scene> scene = load(&printed);
    ASSERT_TRUE(scene) << error;
    // The skipped meshes are reported first, then each node that wanted one. The load still
    // succeeds, and the nodes stay in the scene without a mesh.
    EXPECT_EQ(printed,
              "Mesh 10 'Tri' skipped: it has no positions\n"
              "Mesh 11 'Quad' skipped: index 4 is outside its 4 positions\n"
              "ERROR : Cannot find mesh 10\n"
              "ERROR : Cannot find mesh 11\n");
    EXPECT_EQ(scene->getNode("Body")->getMesh(), nullptr);
    EXPECT_TRUE(scene->getMeshGroups().empty());
}

TEST_F(ObjectFileLoad, ParentLinksThatCloseALoopAreRefused) {
    ObjectData data;
    // The fourth value is the parent's id: node 1 names itself, and 2, 3 and 4 name 4, 2 and 3,
    // which makes a ring.
    data.nodes.push_back({1, NodeRecord::Empty, 0, 1, "Self", {}, -1});
    data.nodes.push_back({2, NodeRecord::Empty, 0, 4, "A", {}, -1});
    data.nodes.push_back({3, NodeRecord::Empty, 0, 2, "B", {}, -1});
    data.nodes.push_back({4, NodeRecord::Empty, 0, 3, "C", {}, -1});
    save(data);
    std::string printed;
    std::unique_ptr<Scene> scene = load(&printed);
    ASSERT_TRUE(scene) << error;
    // Links are made in ascending id: 2 under 4 and 3 under 2 are fine, 4
    // under 3 would close the ring.
    EXPECT_EQ(printed,
              "Node 1 'Self' cannot hang under node 1: that would close a loop, so it stays a root\n"
              "Node 4 'C' cannot hang under node 3: that would close a loop, so it stays a root\n");
    std::vector<std::string> roots;
    for (SceneNode* root : scene->getRoots()) roots.push_back(root->getName());
    // With the link from C to B refused, the ring becomes a chain: C holds A, and A holds B.
    EXPECT_EQ(roots, (std::vector<std::string>{"Self", "C"}));
    scene->updateTransforms(0);  // terminates
    // Hiding C has to reach B through A, two links down.
    scene->getNode("C")->setVisible(false);
    EXPECT_FALSE(scene->getNode("B")->isVisible());
}

TEST_F(ObjectFileLoad, IdAndNameRules) {
    ObjectData data = sampleObject();
    data.tracks.clear();
    // A later node of an id wins; a parent id that names nothing makes a root.
    data.nodes.push_back({3, NodeRecord::Empty, 0, 77, "Hatch2", translationMatrix(5, 0, 0), -1});
    // Two materials of one name: the scene keeps the first by name, nodes use their own id's.
    data.materials.push_back({3, "Steel", {0, 0, 0, 0}, {0, 0, 1, 0}, -1});
    data.nodes.push_back({6, NodeRecord::Mesh, 11, 1, "Pane", {}, 3});
    // A light node naming no light record is skipped.
    data.nodes.push_back({7, NodeRecord::Light, 99, 0, "Ghost", {}, 0});
    save(data);
    std::unique_ptr<Scene> scene = load();
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->getNode("Hatch"), nullptr);
    ASSERT_TRUE(scene->getNode("Hatch2"));
    EXPECT_EQ(scene->getNode("Hatch2")->getParent(), nullptr);
    // Looking up the name finds the sample's Steel with red 0.4, while Pane asks for material id 3
    // and gets the blue one.
    EXPECT_EQ(scene->getMaterial("Steel")->diffuse()[0], 0.4f);
    EXPECT_EQ(scene->getNode("Pane")->getMaterial()->diffuse()[2], 1.0f);
    EXPECT_EQ(scene->getLight("Ghost"), nullptr);
    EXPECT_EQ(scene->getLights().size(), 1u);
}

TEST_F(ObjectFileLoad, KeyframeTracksKeepWholeSecondsAndReportMissingTargets) {
    ObjectData data = sampleObject();
    // The times 0.2 and 0.8 both become key 0, where the later position 2 wins; 2.7 becomes key
    // 2000. This leaves two keys out of three.
    data.tracks = {{TrackRecord::Node, 1, {{0.2f, {1, 0, 0}, {}}, {0.8f, {2, 0, 0}, {}}, {2.7f, {3, 0, 0}, {}}}},
                   {TrackRecord::Node, 42, {}},
                   {TrackRecord::Camera, 5, {}},
                   {TrackRecord::Light, 6, {}},
                   {9, 1, {}}};
    save(data);
    std::string printed;
    std::unique_ptr<Scene> scene = load(&printed);
    ASSERT_TRUE(scene) << error;
    // The three tracks with a missing target give one line each, in file order. The last track, of
    // type 9, gives none, and the load succeeds all the same.
    EXPECT_EQ(printed,
              "ERROR: Failed to find object with id 42\n"
              "ERROR: Failed to find camera with id 5\n"
              "ERROR: Failed to fing light with id 6\n");
    const NodeAnimation* animation = scene->getNode("Root")->getAnimation();
    ASSERT_TRUE(animation);
    std::vector<uint32_t> keys;
    for (const auto& [key, value] : animation->getPositionKeys()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0, 2000}));
    EXPECT_EQ(animation->positionAt(0), (Vec3{2, 0, 0}));
    EXPECT_EQ(animation->positionAt(2), (Vec3{3, 0, 0}));
}

TEST_F(ObjectFileLoad, TruncatedKeyframeFilesFailTheLoad) {
    save(sampleObject());
    FileBuffer full(path + ".kf", FileBuffer::Read);
    // The bytes are copied before the same path is written again below.
    const std::vector<uint8_t> bytes = full.bytes();
    FileBuffer cut(path + ".kf", FileBuffer::Write);
    // Drops the last five bytes. Adding 5 to i, instead of subtracting it from the unsigned size,
    // cannot wrap around for a short file.
    for (size_t i = 0; i + 5 < bytes.size(); ++i) cut.appendByte(bytes[i]);
    ASSERT_TRUE(cut.save());
    EXPECT_FALSE(load());
    // Tracks count from 0, so track 2 is the third. The object file itself is intact, yet no scene
    // is returned.
    EXPECT_EQ(error,
              "Keyframe file '" + path + ".kf' is truncated or inconsistent: track 2 runs past the end of the file");
}

TEST_F(ObjectFileLoad, WithoutKeyframeFileThereAreNoAnimationsAndNoMessage) {
    ObjectData data = sampleObject();
    data.tracks.clear();
    save(data);
    std::string printed;
    std::unique_ptr<Scene> scene = load(&printed);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(printed, "");
    for (const auto& node : scene->getNodes()) EXPECT_EQ(node->getAnimation(), nullptr);
}

TEST(ObjectFileWriter, RefusesDataTheReaderWouldNotGetBack) {
    // Changes the quad in a new sample each time, so a case differs from valid data in one point
    // only. The parameter is auto because each lambda has its own type.
    const auto withMesh = [](auto change) {
        ObjectData data = sampleObject();
        change(data.meshes[1]);
        return data;
    };
    // The quad has four positions, 12 floats, so a 13th is no whole element. Offset 3 lies beyond
    // the slots, while 1 is a valid slot but leaves slot 0 empty. In the index message the first 4
    // is the place in the array and the one in brackets the value found there.
    const struct {
        const char* name;
        ObjectData data;
        const char* error;
    } cases[] = {
        {"partial position", withMesh([](MeshRecord& m) { m.positions.push_back(1); }),
         "Mesh 11 'Quad': an attribute array does not hold whole elements"},
        {"offset out of range", withMesh([](MeshRecord& m) { m.vertexOffset = 3; }),
         "Mesh 11 'Quad': attribute offsets must be distinct slots 0 to 2"},
        {"gap in the slots", withMesh([](MeshRecord& m) { m.vertexOffset = 1; }),
         "Mesh 11 'Quad': attribute offsets must fill the slots from 0 up"},
        {"index out of range", withMesh([](MeshRecord& m) { m.indices[4] = 4; }),
         "Mesh 11 'Quad': index 4 (4) is outside its array"},
        {"no attributes", withMesh([](MeshRecord& m) { m.positions.clear(); }),
         "Mesh 11 'Quad': it has no positions"},
        {"empty name", withMesh([](MeshRecord& m) { m.name.clear(); }), "Name '' is empty or holds a zero byte"},
    };
    for (const auto& c : cases) {
        ObjectFileWriter writer;
        EXPECT_FALSE(writer.check(c.data)) << c.name;
        EXPECT_EQ(writer.getError(), c.error) << c.name;
    }
    ObjectFileWriter writer;
    // The unchanged sample has to pass, or the refusals above could stem from the sample and not
    // from the change.
    EXPECT_TRUE(writer.check(sampleObject())) << writer.getError();
}

TEST_F(ObjectFileLoad, SavingWithoutTracksRemovesAStaleCompanion) {
    save(sampleObject());
    ObjectData data = sampleObject();
    data.tracks.clear();
    save(data);
    // A companion left behind would be picked up by the next load and animate an object saved
    // without tracks.
    EXPECT_FALSE(fileExists(path + ".kf"));
}
