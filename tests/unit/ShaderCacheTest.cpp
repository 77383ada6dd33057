/*
 * Checks how the shader cache registers, looks up and installs instances, and which colours the
 * coloured shader instances start with. Each test works on a local cache or instance, and the one
 * that installs a process-wide cache also removes it.
 */
#include "render/ShaderCache.h"
#include "render/ShaderColor.h"
#include "render/ShaderTextureColor.h"
#include "resources/Shader.h"

#include <gtest/gtest.h>

TEST(ShaderCache, TheFirstInstanceRegisteredUnderANameStays) {
    ShaderCache cache;
    auto* first = new ShaderInstance;
    ASSERT_TRUE(cache.add("glow", first));
    auto second = std::make_unique<ShaderColor>();
    // A refused add leaves ownership with the caller, so the unique_ptr keeps second and frees it
    // at the end of the test.
    EXPECT_FALSE(cache.add("glow", second.get()));  // still ours to delete
    EXPECT_EQ(cache.find("glow"), first);
    EXPECT_EQ(cache.find("Glow"), nullptr);
}

TEST(ShaderCache, ThePlainCacheCreatesNothing) {
    ShaderCache cache;
    cache.createInstances();
    EXPECT_EQ(cache.find("texture_shader_instance"), nullptr);
}

TEST(ShaderCache, TheProcessWideCacheIsWhateverWasInstalled) {
    ShaderCache cache;
    ShaderCache::setCurrent(&cache);
    EXPECT_EQ(ShaderCache::current(), &cache);
    // The cache lives on this test's stack, so a pointer left installed would dangle for later
    // tests.
    ShaderCache::setCurrent(nullptr);
    EXPECT_EQ(ShaderCache::current(), nullptr);
}

TEST(ShaderColor, StartsWhiteWithAShaderAndClearWithout) {
    using Colour = std::array<float, 4>;
    EXPECT_EQ(ShaderColor().getColor(), (Colour{0, 0, 0, 0}));
    EXPECT_EQ(ShaderTextureColor().getColor(), (Colour{0, 0, 0, 0}));
    Shader program;  // never built: no OpenGL needed
    EXPECT_EQ(ShaderColor(&program).getColor(), (Colour{1, 1, 1, 1}));
    EXPECT_EQ(ShaderTextureColor(&program).getColor(), (Colour{1, 1, 1, 1}));
}
