// halvane-import end to end without a display: models written by the test
// are imported with the command itself, the output is read back with the
// engine's ObjectFile, and geometry, tree, materials, transforms and
// animation are compared with what assimp read from the model.
#include "AnimationSampler.h"
#include "CameraPathConverter.h"
#include "EngineMatrix.h"
#include "ImportCommand.h"
#include "ImportSettings.h"
#include "ModelReader.h"
#include "ObjectConverter.h"

#include "../support/CaptureLog.h"
#include "../support/ImportFixtures.h"
#include "../support/ScratchDirectory.h"

#include "render/MeshBuffer.h"
#include "resources/Image.h"
#include "scene/Animation.h"
#include "scene/AnimationFile.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/MeshExpansion.h"
#include "scene/NodeAnimation.h"
#include "scene/ObjectFile.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace import_fixtures;

namespace {

constexpr float tolerance = 2e-4f;

Matrix4 engineMatrix(const aiMatrix4x4& m) { return Matrix4(EngineMatrix::from(m).data()); }

void expectNear(const Matrix4& actual, const Matrix4& expected, const std::string& what) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance * std::max(1.0f, std::abs(expected[i])))
            << what << " element " << i << "\nactual " << actual.dump() << "expected " << expected.dump();
    }
}

// The view Camera::viewFromAnimation multiplies by, without OpenGL.
Matrix4 animationView(const Camera& camera, float time) {
    const Vec3 p = camera.getAnimation()->positionAt(time);
    const Vec3 r = camera.getAnimation()->rotationAt(time);
    Matrix4 back;
    back.setTranslation({-p.x, -p.y, -p.z});
    return Matrix4::rotationX(Matrix4::radiansSingle(90 - r.x)) * Matrix4::rotationY(Matrix4::radiansSingle(-r.z)) *
           Matrix4::rotationZ(Matrix4::radiansSingle(-r.y)) * back;
}

class ImportRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        dir = scratch.directory();
        fs::create_directories(dir + "out");
        out = dir + "out/model.obj";
    }

    int import(std::vector<std::string> args) {
        CaptureLog captured;
        const int status = ImportCommand::run(args);
        printed = captured.text();
        errors = captured.errorText();
        return status;
    }

    std::unique_ptr<Scene> load() {
        ObjectFile file(out);
        file.setMeshUpload([this](MeshBuffer& mesh, const ExpandedMesh& vertices) { uploads[&mesh] = vertices; });
        CaptureLog quiet;
        std::unique_ptr<Scene> scene = file.load();
        EXPECT_TRUE(scene) << file.getError();
        return scene;
    }

    const aiScene* readModel(const std::string& model) {
        const aiScene* scene = reader.read(model);
        EXPECT_TRUE(scene) << reader.getError();
        return scene;
    }

    // The uniform scale the importer moves from the top of the tree into the
    // positions (none of the fixtures animates its root).
    static float bakedScale(const aiScene& model, const ImportSettings& settings) {
        return ObjectConverter::uniformScale(settings.rootTransform() * model.mRootNode->mTransformation);
    }

    // The interleaved vertices the engine should draw for assimp's mesh.
    static std::vector<float> expectedVertices(const aiMesh& mesh, float scale) {
        std::vector<float> floats;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            for (unsigned k = 0; k < 3; ++k) {
                const unsigned v = mesh.mFaces[f].mIndices[k];
                const aiVector3D p = mesh.mVertices[v] * scale;
                floats.insert(floats.end(), {p.x, p.y, p.z});
                if (mesh.mNormals) floats.insert(floats.end(), {mesh.mNormals[v].x, mesh.mNormals[v].y, mesh.mNormals[v].z});
                if (mesh.mTextureCoords[0]) {
                    floats.insert(floats.end(), {mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
                }
            }
        }
        return floats;
    }

    void expectSameTree(const aiScene& model, const Scene& scene, const ImportSettings& settings) {
        const float scale = bakedScale(model, settings);
        aiMatrix4x4 unscale;
        aiMatrix4x4::Scaling(aiVector3D(1 / scale), unscale);
        expectSameTree(model, scene, *model.mRootNode,
                       settings.rootTransform() * model.mRootNode->mTransformation * unscale, scale);
    }

    // Every node of the model is in the engine's tree under its name, with
    // its parent, its transform (the root's under the settings' one, without
    // the scale moved into the positions, the others' translations in the
    // scaled units) and its one mesh's exact vertices and material.
    void expectSameTree(const aiScene& model, const Scene& scene, const aiNode& node, const aiMatrix4x4& local,
                        float scale) {
        const std::string name = node.mName.C_Str();
        SceneNode* engineNode = scene.getNode(name);
        ASSERT_TRUE(engineNode) << "node " << name;
        if (node.mParent) {
            ASSERT_TRUE(engineNode->getParent()) << name;
            EXPECT_EQ(engineNode->getParent()->getName(), node.mParent->mName.C_Str());
        }
        EXPECT_EQ(engineNode->getLocalMatrix(), engineMatrix(local)) << name;
        if (node.mNumMeshes == 1) {
            const aiMesh& mesh = *model.mMeshes[node.mMeshes[0]];
            ASSERT_TRUE(engineNode->getMesh()) << name;
            EXPECT_EQ(uploads.at(engineNode->getMesh()).floats, expectedVertices(mesh, scale)) << name;
            aiColor4D diffuse;
            model.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
            ASSERT_TRUE(engineNode->getMaterial()) << name;
            EXPECT_EQ(engineNode->getMaterial()->diffuse()[0], diffuse.r) << name;
            EXPECT_EQ(engineNode->getMaterial()->diffuse()[2], diffuse.b) << name;
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i) {
            aiMatrix4x4 child = node.mChildren[i]->mTransformation;
            child.a4 *= scale;
            child.b4 *= scale;
            child.c4 *= scale;
            expectSameTree(model, scene, *node.mChildren[i], child, scale);
        }
    }

    // World transforms of every node at the model's own key times (in the
    // demo's milliseconds) equal assimp's, once the scale moved into the
    // positions is put back.
    void expectSameMotion(const aiScene& model, Scene& scene, const ImportSettings& settings) {
        const AnimationSampler sampler(model.mAnimations[0]);
        aiMatrix4x4 scaling;
        aiMatrix4x4::Scaling(aiVector3D(bakedScale(model, settings)), scaling);
        const Matrix4 rescale = engineMatrix(scaling);
        std::vector<double> times;
        for (unsigned c = 0; c < model.mAnimations[0]->mNumChannels; ++c) {
            for (double t : AnimationSampler::keyTicks(*model.mAnimations[0]->mChannels[c])) times.push_back(t);
        }
        ASSERT_FALSE(times.empty());
        for (double ticks : times) {
            const float ms = float(std::round(sampler.milliseconds(ticks)));
            scene.updateTransforms(ms);
            for (const auto& node : scene.getNodes()) {
                const aiNode* source = model.mRootNode->FindNode(node->getName().c_str());
                if (!source) continue;
                expectNear(node->getCurrentMatrix() * rescale,
                           engineMatrix(settings.rootTransform() * sampler.world(*source, ticks)),
                           node->getName() + " at " + std::to_string(ms) + " ms");
            }
        }
    }

    // The camera's view at the key times is the inverse of where assimp puts it.
    void expectCameraView(const aiScene& model, const Scene& scene, const std::string& name, const std::vector<double>& ticks) {
        const Camera* camera = scene.getCamera(name);
        ASSERT_TRUE(camera && camera->getAnimation()) << name;
        const aiCamera* source = nullptr;
        for (unsigned i = 0; i < model.mNumCameras; ++i) {
            if (name == model.mCameras[i]->mName.C_Str()) source = model.mCameras[i];
        }
        ASSERT_TRUE(source);
        const AnimationSampler sampler(model.mNumAnimations ? model.mAnimations[0] : nullptr);
        const aiNode* node = model.mRootNode->FindNode(source->mName);
        for (double t : ticks) {
            const float ms = float(std::round(sampler.milliseconds(t)));
            const aiMatrix4x4 world = EngineMatrix::rigid(sampler.world(*node, t) * ObjectConverter::cameraFrame(*source));
            expectNear(animationView(*camera, ms) * engineMatrix(world), Matrix4(), name + " at " + std::to_string(ms));
        }
    }

    ScratchDirectory scratch;
    std::string dir;
    std::string out;
    std::string printed;
    std::string errors;
    ModelReader reader;
    std::map<const MeshBuffer*, ExpandedMesh> uploads;
};

TEST_F(ImportRoundTrip, GltfWithEmbeddedBufferAndPicture) {
    writeText(dir + "arm.gltf", gltf());
    ASSERT_EQ(import({dir + "arm.gltf", out}), 0) << errors;
    const aiScene* model = readModel(dir + "arm.gltf");
    ASSERT_TRUE(model);
    std::unique_ptr<Scene> scene = load();
    ASSERT_TRUE(scene);
    ImportSettings settings;
    expectSameTree(*model, *scene, settings);
    // The root "Base" is scaled by 2: its children are twice as far and twice as large.
    EXPECT_FLOAT_EQ(scene->getNode("Arm")->getLocalMatrix()[13], 2);
    // The mesh without normals got them made: facing up out of the x-z plane.
    const ExpandedMesh& plain = uploads.at(scene->getNode("Tip")->getMesh());
    EXPECT_EQ(plain.normalComponents, 3);
    EXPECT_NEAR(std::abs(plain.floats[4]), 1.0f, 1e-6f);

    // The embedded picture is beside the object under the name its material uses.
    const Material* painted = scene->getNode("Arm")->getMaterial();
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->getTextureName(), "model_checker.png");
    Image picture(dir + "out/model_checker.png");
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.getWidth(), 2);
    EXPECT_EQ(picture.getBytesPerPixel(), 3);
    // Rows are stored bottom first: the top-left red pixel is in the last row.
    EXPECT_EQ(picture.getPixels()[6], 255);
    EXPECT_EQ(picture.getPixels()[7], 0);

    expectSameMotion(*model, *scene, settings);
    // The keys count in milliseconds: the two-second animation ends at key 2000 * 1000.
    const NodeAnimation* arm = scene->getNode("Arm")->getAnimation();
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->getPositionKeys().rbegin()->first, 2000u * 1000u);
    expectCameraView(*model, *scene, "Eye", {0});
    EXPECT_NE(printed.find("Left out: maps and PBR values beyond the diffuse colour and texture"), std::string::npos)
        << printed;
}

TEST_F(ImportRoundTrip, ScaleAndUpAxisGoAboveTheRoot) {
    writeText(dir + "arm.gltf", gltf());
    ASSERT_EQ(import({dir + "arm.gltf", out, "--scale", "0.5", "--up", "z"}), 0) << errors;
    const aiScene* model = readModel(dir + "arm.gltf");
    ASSERT_TRUE(model);
    std::unique_ptr<Scene> scene = load();
    ASSERT_TRUE(scene);
    ImportSettings settings;
    settings.scale = 0.5f;
    settings.zUp = true;
    expectSameTree(*model, *scene, settings);
    expectSameMotion(*model, *scene, settings);
    // A z-up model's up is the engine's y: the root's z axis now points along
    // y, at the root's scale 2 times 0.5, which leaves no scale to move.
    const Matrix4& root = scene->getNode(model->mRootNode->mName.C_Str())->getLocalMatrix();
    EXPECT_NEAR(root.rotate({0, 0, 1}).y, 1, 1e-6f);
    EXPECT_FLOAT_EQ(scene->getNode("Arm")->getLocalMatrix()[13], 1);
}

TEST_F(ImportRoundTrip, ObjWithMtlKeepsGroupsMaterialsAndOutsidePicture) {
    objWithMtl(dir);
    ASSERT_EQ(import({dir + "parts.obj", out}), 0) << errors;
    const aiScene* model = readModel(dir + "parts.obj");
    ASSERT_TRUE(model);
    std::unique_ptr<Scene> scene = load();
    ASSERT_TRUE(scene);
    expectSameTree(*model, *scene, ImportSettings());
    // The quad came as two triangles, with normals made for both groups.
    const ExpandedMesh& wall = uploads.at(scene->getNode("Wall")->getMesh());
    EXPECT_EQ(wall.vertexCount, 6u);
    EXPECT_EQ(wall.normalComponents, 3);
    EXPECT_EQ(wall.texcoordComponents, 2);
    EXPECT_EQ(scene->getNode("Wall")->getMaterial()->getTextureName(), "bricks.jpg");
    EXPECT_EQ(scene->getNode("Wall")->getMaterial()->ambient()[0], 0.1f);
    EXPECT_NE(printed.find("Picture 'bricks.jpg' is not inside the model"), std::string::npos) << printed;
    // No animation: no companion, and one left from before is gone.
    EXPECT_FALSE(fs::exists(out + ".kf"));
}

TEST_F(ImportRoundTrip, ColladaAnimatedNodeAndCameraPath) {
    writeText(dir + "rig.dae", collada());
    // A companion of an earlier import is replaced, not kept.
    writeText(out + ".kf", "stale");
    // assimp names a Collada camera after its node.
    ASSERT_EQ(import({dir + "rig.dae", out, "--camera", "CamNode", dir + "out/cam.ani"}), 0) << errors;
    const aiScene* model = readModel(dir + "rig.dae");
    ASSERT_TRUE(model);
    std::unique_ptr<Scene> scene = load();
    ASSERT_TRUE(scene);
    ImportSettings settings;
    expectSameTree(*model, *scene, settings);
    expectSameMotion(*model, *scene, settings);
    const double end = model->mAnimations[0]->mDuration;
    expectCameraView(*model, *scene, "CamNode", {0, end / 3, end});

    // The path: linear keys over the 1.5 seconds, from (0, 2, 10) looking
    // along -z to (10, 2, 0) looking along -x (heading -90).
    AnimationFile file(dir + "out/cam.ani");
    std::unique_ptr<Animation> path = file.load();
    ASSERT_TRUE(path) << file.getError();
    ASSERT_EQ(path->getKeys().size(), size_t(std::ceil(1.5 * CameraPathConverter::keysPerSecond)) + 1);
    const AnimationKey& first = path->getKeys().front();
    const AnimationKey& last = path->getKeys().back();
    EXPECT_NEAR(first.position.z, 10, 1e-5f);
    EXPECT_NEAR(first.secondAngle, 0, 1e-4f);
    EXPECT_NEAR(last.position.x, 10, 1e-5f);
    EXPECT_NEAR(last.position.y, 2, 1e-5f);
    EXPECT_NEAR(last.secondAngle, -90, 1e-3f);
    EXPECT_NEAR(last.firstAngle, 0, 1e-3f);
}

TEST_F(ImportRoundTrip, ScaleOfTheWholeModelGoesIntoThePositions) {
    objWithMtl(dir);
    ASSERT_EQ(import({dir + "parts.obj", out, "--scale", "100"}), 0) << errors;
    const aiScene* model = readModel(dir + "parts.obj");
    ASSERT_TRUE(model);
    std::unique_ptr<Scene> scene = load();
    ASSERT_TRUE(scene);
    ImportSettings settings;
    settings.scale = 100;
    expectSameTree(*model, *scene, settings);
    // The scene graph's bounds (which leave scale out) now measure the model as drawn.
    EXPECT_EQ(scene->getNode(model->mRootNode->mName.C_Str())->getLocalMatrix(), Matrix4());
    scene->computeBounds();
    EXPECT_EQ(scene->getBoundsMax(), (Vec3{100, 100, 100}));
}

TEST_F(ImportRoundTrip, ListPrintsTheSceneAndWritesNothing) {
    writeText(dir + "arm.gltf", gltf());
    ASSERT_EQ(import({dir + "arm.gltf", "--list"}), 0) << errors;
    // assimp adds a default material to a glTF file.
    for (const char* part : {"Nodes:", "'Base'", "    'Arm'  meshes 1", "Meshes (2):", "'Quad': 2 triangles",
                             "Materials (3):", "'Painted'", "Cameras (1):", "'Eye'", "Lights (0):",
                             "Animations (1):", "'Wave': 2 s, 1 node channels"}) {
        EXPECT_NE(printed.find(part), std::string::npos) << part << "\n" << printed;
    }
    EXPECT_TRUE(fs::is_empty(dir + "out"));
}

TEST_F(ImportRoundTrip, WrongCommandLinesGiveStatusTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"model.gltf"}, {"a", "b", "c"}, {"a", "b", "--scale", "0"}, {"a", "b", "--scale", "nan"},
             {"a", "b", "--up", "x"}, {"a", "b", "--camera", "Cam"}, {"a", "b", "--spin"}}) {
        EXPECT_EQ(import(args), 2) << testing::PrintToString(args);
        EXPECT_NE(errors.find("usage: halvane-import MODEL OUT.obj"), std::string::npos);
    }
}

}  // namespace
