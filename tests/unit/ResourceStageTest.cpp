// The resource stage's order: the objects get their textures and the shader
// cache creates its instances right after the graphics, before the binary
// data and the animations are read. Runs without a display: the script names
// no shaders, framebuffers, objects or pictures.
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "../support/PoolGuard.h"
#include "core/Log.h"
#include "core/ResourceLoader.h"
#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "resources/DataAnimationPool.h"
#include "resources/DataBinaryPool.h"
#include "resources/DataFBOPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "resources/ResourceAccess.h"
#include "script/ParameterCollection.h"

#include <gtest/gtest.h>

namespace {

// Notes what the pools held when its instances were asked for.
class OrderRecorder : public ShaderCache {
public:
    // Stands in for the real shader cache: it creates nothing and logs the pool counts at the
    // moment of the call. Had a later step already run, its count would read 1 instead of 0.
    void createInstances() override {
        Log() << "createInstances: " << VKNDemosys::binaryPool->count() << " binary, "
              << VKNDemosys::animationPool->count() << " animation";
    }
};

// Members are destroyed in reverse order of declaration, so poolGuard goes before the pools it
// follows.
class ResourceStage : public testing::Test {
protected:
    // The pools are reached through static pointers, so each test aims them at the pools of its
    // own fixture before loading.
    void SetUp() override {
        setResourceMode(Files);
        VKNDemosys::parameters = std::make_unique<ParameterCollection>();
        VKNDemosys::objectPool = &objects;
        VKNDemosys::texturePool = &textures;
        VKNDemosys::animationPool = &animations;
        VKNDemosys::binaryPool = &binaries;
        VKNDemosys::shaderPool = &shaders;
        VKNDemosys::fboPool = &fbos;
        VKNDemosys::setShaderCache(std::make_unique<OrderRecorder>());
    }
    // Runs before the members are destroyed, so the recorder and the parameters go while the pools
    // still exist.
    void TearDown() override {
        VKNDemosys::setShaderCache(nullptr);
        VKNDemosys::parameters.reset();
    }

    // Creates the block on first use, so later keys of the same block join its group instead of
    // replacing it.
    void setValue(const std::string& block, const std::string& key, const std::string& value) {
        if (!VKNDemosys::parameters->has(block)) VKNDemosys::parameters->add(block, std::make_unique<ParameterGroup>());
        VKNDemosys::parameters->get(block)->set(key, value);
    }

    ResourceLoader loader{"unused"};
    DataObjectPool objects;
    DataTexturePool textures;
    DataAnimationPool animations;
    DataBinaryPool binaries;
    DataShaderPool shaders;
    DataFBOPool fbos;
    PoolGuard poolGuard;  // after the pools
    ScratchDirectory scratch;
};

TEST_F(ResourceStage, TheShaderCacheComesBetweenGraphicsAndBinaryData) {
    scratch.write("table.bin", "VKN");
    scratch.write("path.ani", "VKNANI1\nkeyframes 1\npos 1 2 3\nrot 4 5\n");
    setValue("paths", "misc", scratch.directory());
    setValue("binary", "table", "table.bin");
    setValue("animation", "path", "path.ani");

    CaptureLog log;
    ASSERT_TRUE(loader.loadResources()) << loader.getMessage();

    // The three steps must follow each other without a line between them. The zeros show that
    // neither pool was filled yet; the counts of 1 below show that both entries were read
    // afterwards.
    const std::string expected = "[Loading Graphics]\nNo texture data\ncreateInstances: 0 binary, 0 animation\n"
                                 "[Loading Binary Data]\n";
    EXPECT_NE(log.text().find(expected), std::string::npos) << log.text();
    EXPECT_EQ(binaries.count(), 1);
    EXPECT_EQ(animations.count(), 1);
}

TEST_F(ResourceStage, AFailingGraphicsEntryEndsTheStageBeforeTheShaderCache) {
    // The scratch directory holds no logo.png, and the entry asks for the target GL_TEXTURE_4D.
    setValue("paths", "gfx", scratch.directory());
    setValue("graphics", "logo", "logo.png, GL_TEXTURE_4D");
    CaptureLog log;
    EXPECT_FALSE(loader.loadResources());
    // The recorder logs on each call, so a log without its line means the cache was not asked.
    EXPECT_EQ(log.text().find("createInstances"), std::string::npos) << log.text();
}

}  // namespace
