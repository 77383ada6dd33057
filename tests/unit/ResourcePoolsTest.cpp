/*
 * Checks the bookkeeping of the texture and shader pools without an OpenGL context, using empty
 * stand-alone objects. Both pools look entries up by name and list them in name order, but they
 * count differently: the texture pool's size grows with each add, the shader pool's size with each
 * new name. The exact dump texts and the lines printed to the log are part of what is checked.
 */
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

namespace {

// A texture wrapping name 0 needs no OpenGL context.
std::unique_ptr<Texture> textureOfFile(const std::string& fileName) { return std::make_unique<Texture>(fileName, 0); }

}  // namespace

TEST(DataTexturePool, CountsEveryAddAndRemembersWhichNameLoadedAFile) {
    DataTexturePool pool;
    auto first = textureOfFile("logo.png");
    Texture* replacement = nullptr;
    pool.add("logo", std::move(first));
    pool.add("sky", textureOfFile("sky.jpg"));
    {
        auto again = textureOfFile("logo2.png");
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. It
        // identifies the new texture in the lookup below.
        replacement = again.get();
        pool.add("logo", std::move(again));
    }
    // Three adds under two names give size 3 and count 2, as the second "logo" replaces the first.
    EXPECT_EQ(pool.getSize(), 3);
    EXPECT_EQ(pool.count(), 2);
    EXPECT_EQ(pool.getTexture("logo"), replacement);
    EXPECT_EQ(pool.getTexture("Logo"), nullptr);
    // The file of the replaced texture is still remembered. Lookup goes by file name, so the pool
    // name "logo" is not a hit.
    EXPECT_TRUE(pool.hasFile("logo.png"));
    EXPECT_TRUE(pool.hasFile("logo2.png"));
    EXPECT_FALSE(pool.hasFile("logo"));
}

TEST(DataTexturePool, DumpsTotalsAndEntriesAndPrintsItsDisposeLine) {
    auto pool = std::make_unique<DataTexturePool>();
    EXPECT_EQ(pool->toString(),
              "DataTexturePool {\n"
              "    total memory size : 0 MB - 0 bytes\n"
              "    total file size : 0 mb - 0 bytes\n"
              "    numTextures = 0\n"
              "}\n");
    // Added in reverse order, so the dump shows that entries are sorted by name.
    pool->add("b", textureOfFile("b.png"));
    pool->add("a", textureOfFile("a.png"));
    EXPECT_EQ(pool->toString(),
              "DataTexturePool {\n"
              "    total memory size : 0 MB - 0 bytes\n"
              "    total file size : 0 mb - 0 bytes\n"
              "    numTextures = 2\n"
              "    a = Texture {file='a.png',id=0',size='0,0',bpp='32'dimtype=GL_TEXTURE_2D }\n"
              "    b = Texture {file='b.png',id=0',size='0,0',bpp='32'dimtype=GL_TEXTURE_2D }\n"
              "}\n");
    // Capturing starts just before the pool is destroyed, which is why the pool is held by a
    // pointer and not as a local object.
    CaptureLog captured;
    pool.reset();
    EXPECT_EQ(captured.take(), "[Dispose texturePool]\n");
}

TEST(DataShaderPool, DumpsItsShadersInNameOrderAndPrintsTheCount) {
    DataShaderPool pool;
    CaptureLog captured;
    EXPECT_EQ(pool.toString(), "ShaderPool {\n<Empty>\n}\n");
    // The count line is printed by toString() and is not part of the string it returns.
    EXPECT_EQ(captured.take(), "Shaders in pool : 0\n");

    Shader* glow = new Shader;
    pool.add("glow", glow);
    pool.add("blur", new Shader);
    pool.add("glow", glow);  // a rebuild re-adds the same shader
    // Three adds give 2 here, because adding "glow" again does not count as a new entry.
    EXPECT_EQ(pool.getSize(), 2);
    EXPECT_EQ(pool.getShader("glow"), glow);
    EXPECT_EQ(pool.getShader("none"), nullptr);
    EXPECT_EQ(pool.toString(),
              "ShaderPool {\n"
              "  blur = Shader(vshader size = 0, fragshader size = 0, pref=0, vref=0, fref=0)\n"
              "  glow = Shader(vshader size = 0, fragshader size = 0, pref=0, vref=0, fref=0)\n"
              "}\n");
    EXPECT_EQ(captured.take(), "Shaders in pool : 2\n");
}
