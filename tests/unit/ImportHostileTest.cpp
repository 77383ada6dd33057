// Broken and hostile models: each one fails the import with status 1, a
// message naming the model, and not one file written. SceneCheck is also
// tried directly on scenes assimp would never hand back, so its own checks
// are exercised whatever assimp's readers catch first.
#include "ImportCommand.h"
#include "SceneCheck.h"

#include "../support/CaptureLog.h"
#include "../support/ImportFixtures.h"
#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <assimp/scene.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace fs = std::filesystem;
using namespace import_fixtures;

namespace {

// One model file that the import must refuse. The extension in file goes with the format under
// test, and content is a function, so the bytes are made only when the case runs. extraArgs follow
// the two paths on the command line.
struct HostileModel {
    const char* name;
    const char* file;
    std::function<std::string()> content;
    // A leading OUTDIR stands for the case's own output folder, which has no path yet when this
    // table is built.
    std::vector<std::string> extraArgs = {};
};

// Swaps the node list of an otherwise default model, so that a failure comes from the node tree
// alone. The other with... helpers each change one part in the same way.
GltfParts withNodes(const std::string& nodes) {
    GltfParts parts;
    parts.nodes = nodes;
    return parts;
}

GltfParts withIndices(std::vector<uint16_t> indices) {
    GltfParts parts;
    parts.indices = std::move(indices);
    return parts;
}

// Overwrites only the fifth float of the positions; the rest keep their default values.
GltfParts withPosition(float value) {
    GltfParts parts;
    parts.positions[4] = value;
    return parts;
}

GltfParts withMissingBuffer() {
    GltfParts parts;
    parts.missingBufferUri = "absent.bin";
    return parts;
}

GltfParts withHugeCount() {
    GltfParts parts;
    parts.hugeCount = "1000000000";
    return parts;
}

const std::vector<HostileModel>& hostileModels() {
    // Built once, on the first call. In the OBJ cases, face index 9 exceeds the three vertices,
    // and 1e40 lies beyond the largest float (about 3.4e38), so it cannot be stored as a finite
    // one. The binary STL announces 1,000,000 triangles (40 42 0f 00, little-endian) after its
    // 80-byte header but carries 60 bytes, little more than one 50-byte triangle. The camera case
    // uses an intact model: there only the requested name is wrong.
    static const std::vector<HostileModel> models{
        {"glTF node loop", "loop.gltf",
         [] { return gltf(withNodes("[{\"name\":\"A\",\"children\":[1]},{\"name\":\"B\",\"mesh\":0,\"children\":[0]},"
                                    "{\"name\":\"C\"},{\"name\":\"D\"}]")); }},
        {"glTF node its own child", "self.gltf",
         [] { return gltf(withNodes("[{\"name\":\"A\",\"children\":[0]},{\"name\":\"B\"},{\"name\":\"C\"},{\"name\":\"D\"}]")); }},
        {"glTF index out of range", "index.gltf", [] { return gltf(withIndices({0, 1, 2, 2, 1, 9})); }},
        {"glTF position not a number", "nan.gltf", [] { return gltf(withPosition(std::nanf(""))); }},
        {"glTF position infinite", "inf.gltf", [] { return gltf(withPosition(std::numeric_limits<float>::infinity())); }},
        {"glTF missing buffer", "missing.gltf", [] { return gltf(withMissingBuffer()); }},
        {"glTF huge count", "huge.gltf", [] { return gltf(withHugeCount()); }},
        {"glTF cut short", "short.gltf", [] { return gltf().substr(0, 400); }},
        {"OBJ face out of range", "face.obj", [] { return std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"); }},
        {"OBJ infinite position", "inf.obj", [] { return std::string("v 1e40 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }},
        {"binary STL cut short", "short.stl",
         [] { return std::string(80, 'x') + std::string("\x40\x42\x0f\x00", 4) + std::string(60, '\0'); }},
        {"not a model", "noise.gltf", [] { return std::string("\x01\x02\x03 this is no model \xff\xfe", 24); }},
        {"camera that is not there", "arm.gltf", [] { return gltf(); }, {"--camera", "Nobody", "OUTDIR/cam.ani"}},
    };
    return models;
}

class ImportHostile : public testing::TestWithParam<HostileModel> {};

TEST_P(ImportHostile, FailsWithStatusOneAndWritesNothing) {
    const HostileModel& model = GetParam();
    // A folder of its own: the cases run in parallel processes.
    const ScratchDirectory scratch;
    const std::string dir = scratch.directory();
    // The folder has to exist beforehand: a missing one could fail the import for another reason,
    // and is_empty below would throw on it.
    fs::create_directories(dir + "out");
    writeText(dir + model.file, model.content());
    std::vector<std::string> args{dir + model.file, dir + "out/model.obj"};
    // rfind with position 0 tests for a prefix. "OUTDIR/cam.ani" becomes dir + "out" + "/cam.ani",
    // as substr(6) drops the six letters of the marker; other arguments pass unchanged.
    for (std::string arg : model.extraArgs) args.push_back(arg.rfind("OUTDIR", 0) == 0 ? dir + "out" + arg.substr(6) : arg);
    CaptureLog captured;
    // Status 1 means the import itself failed; a wrong command line gives 2, so a mistyped
    // argument in the table would not pass here.
    EXPECT_EQ(ImportCommand::run(args), 1) << captured.text();
    EXPECT_NE(captured.errorText().find("halvane-import: " + dir + model.file + ": "), std::string::npos)
        << captured.errorText();
    // The path after << is evaluated only when the expectation fails. The folder then holds at
    // least one entry, so dereferencing the first one is valid.
    EXPECT_TRUE(fs::is_empty(dir + "out")) << fs::begin(fs::directory_iterator(dir + "out"))->path();
}

INSTANTIATE_TEST_SUITE_P(Models, ImportHostile, testing::ValuesIn(hostileModels()),
                         [](const testing::TestParamInfo<HostileModel>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores: "glTF
                             // node loop" becomes "glTF_node_loop". Two table names must not
                             // become equal this way, since gtest requires unique names within a
                             // suite.
                             for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
                             return name;
                         });

TEST(ImportOutput, AnUnwritableFolderFailsWithStatusOne) {
    const ScratchDirectory scratch;
    const std::string dir = scratch.directory();
    // The model is the intact default one, so the output path is the only reason to fail.
    writeText(dir + "arm.gltf", gltf());
    CaptureLog captured;
    EXPECT_EQ(ImportCommand::run({dir + "arm.gltf", dir + "no/such/folder/model.obj"}), 1);
    EXPECT_NE(captured.errorText().find("nothing was written"), std::string::npos) << captured.errorText();
}

// A valid little scene: a root with one child holding a triangle, a
// material, an animation with one channel and an embedded picture.
struct SmallScene {
    // Everything is allocated with new or new[] because the aiScene destructor releases it with
    // the matching delete. The pointers kept beside the scene own nothing; they only give the
    // breakages short access to its parts.
    SmallScene() {
        scene.mRootNode = new aiNode("Root");
        child = new aiNode("Child");
        child->mParent = scene.mRootNode;
        scene.mRootNode->addChildren(1, &child);
        child->mNumMeshes = 1;
        child->mMeshes = new unsigned[1]{0};

        mesh = new aiMesh;
        mesh->mName = "Tri";
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mNumVertices = 3;
        mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->mNumFaces = 1;
        mesh->mFaces = new aiFace[1];
        mesh->mFaces[0].mNumIndices = 3;
        mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
        scene.mNumMeshes = 1;
        scene.mMeshes = new aiMesh*[1]{mesh};
        // The mesh leaves its material index at 0, which is valid only because this one material
        // exists.
        scene.mNumMaterials = 1;
        scene.mMaterials = new aiMaterial*[1]{new aiMaterial};

        channel = new aiNodeAnim;
        channel->mNodeName = "Child";
        channel->mNumPositionKeys = 2;
        channel->mPositionKeys = new aiVectorKey[2]{{0, {0, 0, 0}}, {10, {1, 0, 0}}};
        animation = new aiAnimation;
        // At 25 ticks per second, 10 ticks last 0.4 seconds; the second position key falls exactly
        // on the end.
        animation->mDuration = 10;
        animation->mTicksPerSecond = 25;
        animation->mNumChannels = 1;
        animation->mChannels = new aiNodeAnim*[1]{channel};
        scene.mNumAnimations = 1;
        scene.mAnimations = new aiAnimation*[1]{animation};
    }
    aiScene scene;
    aiNode* child;
    aiMesh* mesh;
    aiNodeAnim* channel;
    aiAnimation* animation;
};

// One way to spoil a valid SmallScene, with a piece of the error text that must result. Matching
// the text shows that the intended check refused the scene and not some other one.
struct Breakage {
    const char* name;
    // Breaks the scene; what it returns mends it again before the scene is freed.
    std::function<std::function<void()>(SmallScene&)> breakScene;
    const char* expected;
};

// For breakages that leave the scene in a state its destructor can free as it is, such as a
// changed index or key time.
std::function<void()> nothing() {
    return [] {};
}

const std::vector<Breakage>& breakages() {
    static const std::vector<Breakage> list{
        {"loop", [](SmallScene& s) {
             // The parent link is set to match the new child entry, so the loop is not taken for a
             // foreign child.
             s.scene.mRootNode->mParent = s.child;
             s.child->mNumChildren = 1;
             s.child->mChildren = new aiNode*[1]{s.scene.mRootNode};
             return std::function<void()>([&s] {
                 // Frees the added array but not the root it points to. Left in place, the loop
                 // would make the destructors delete the root again from below.
                 delete[] s.child->mChildren;
                 s.child->mChildren = nullptr;
                 s.child->mNumChildren = 0;
                 s.scene.mRootNode->mParent = nullptr;
             });
         }, "is reached twice"},
        {"foreign child", [](SmallScene& s) { s.child->mParent = nullptr; return nothing(); }, "foreign child"},
        {"face index", [](SmallScene& s) { s.mesh->mFaces[0].mIndices[2] = 3; return nothing(); }, "names vertex 3 of 3"},
        {"node mesh index", [](SmallScene& s) { s.child->mMeshes[0] = 5; return nothing(); }, "names mesh 5 of 1"},
        {"material index", [](SmallScene& s) { s.mesh->mMaterialIndex = 1; return nothing(); }, "names material 1 of 1"},
        {"position not a number", [](SmallScene& s) { s.mesh->mVertices[1].y = std::nanf(""); return nothing(); },
         "position that is not finite"},
        {"transform infinite", [](SmallScene& s) { s.child->mTransformation.a4 = INFINITY; return nothing(); },
         "transform that is not finite"},
        {"positions missing", [](SmallScene& s) {
             // The array is set aside, not freed, and put back by the mender so that the scene's
             // destructor still releases it.
             aiVector3D* kept = s.mesh->mVertices;
             s.mesh->mVertices = nullptr;
             return std::function<void()>([&s, kept] { s.mesh->mVertices = kept; });
         }, "has no positions"},
        {"faces missing", [](SmallScene& s) {
             aiFace* kept = s.mesh->mFaces;
             s.mesh->mFaces = nullptr;
             return std::function<void()>([&s, kept] { s.mesh->mFaces = kept; });
         }, "lacks its faces"},
        {"huge face count", [](SmallScene& s) {
             const unsigned kept = s.mesh->mNumFaces;
             // Only the count grows; the array still holds one face. The check must therefore
             // refuse the number before it walks the faces.
             s.mesh->mNumFaces = 0x7fffffff;
             return std::function<void()>([&s, kept] { s.mesh->mNumFaces = kept; });
         }, "more faces than an object file holds"},
        {"key time not a number", [](SmallScene& s) { s.channel->mPositionKeys[1].mTime = NAN; return nothing(); },
         "are missing, not finite, out of order"},
        {"keys out of order", [](SmallScene& s) { s.channel->mPositionKeys[0].mTime = 20; return nothing(); },
         "are missing, not finite, out of order"},
        {"key far beyond the format", [](SmallScene& s) { s.channel->mPositionKeys[1].mTime = 1e12; return nothing(); },
         "beyond 71 minutes"},
        {"animation too long", [](SmallScene& s) { s.animation->mDuration = 1e9; return nothing(); },
         "longer than the keyframe file holds"},
        {"no root", [](SmallScene& s) {
             aiNode* kept = s.scene.mRootNode;
             s.scene.mRootNode = nullptr;
             return std::function<void()>([&s, kept] { s.scene.mRootNode = kept; });
         }, "no root node"},
        {"deep tree", [](SmallScene& s) {
             aiNode* parent = s.child;
             // Adds maxDepth + 1 nodes, each below the last, under a root and child that already
             // exist, so the chain passes the limit however the root is counted.
             for (unsigned depth = 0; depth <= SceneCheck::maxDepth; ++depth) {
                 aiNode* node = new aiNode("Deep");
                 node->mParent = parent;
                 parent->addChildren(1, &node);
                 parent = node;
             }
             // The new nodes belong to the tree and are freed with it, so there is nothing to
             // mend.
             return nothing();
         }, "deeper than"},
    };
    return list;
}

class SceneCheckBreakage : public testing::TestWithParam<Breakage> {};

TEST_P(SceneCheckBreakage, IsRefusedWithItsReason) {
    SmallScene small;
    SceneCheck check;
    // The intact scene has to pass first, otherwise the refusal below would prove nothing about
    // the breakage. The same SceneCheck is used twice, so a second call must not be swayed by
    // nodes the first one visited.
    ASSERT_TRUE(check.check(small.scene)) << check.getError();
    const std::function<void()> mend = GetParam().breakScene(small);
    // EXPECT and not ASSERT from here on: an ASSERT would leave the function on failure, skip
    // mend() and let the destructor of small run on a broken scene.
    EXPECT_FALSE(check.check(small.scene));
    EXPECT_NE(check.getError().find(GetParam().expected), std::string::npos) << check.getError();
    // Must run while small is alive, since the menders hold a reference to it.
    mend();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneCheckBreakage, testing::ValuesIn(breakages()),
                         [](const testing::TestParamInfo<Breakage>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
                             return name;
                         });

}  // namespace
