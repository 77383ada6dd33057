// The resource loader's shader reload on the demo system's pools: every
// program is built again in place, and the first failure stops the reload
// with the program that worked still there.
#include "core/GLError.h"
#include "core/ResourceLoader.h"
#include "core/VKNDemosys.h"
#include "resources/DataShaderPool.h"
#include "resources/ResourceAccess.h"
#include "resources/ShaderBuilder.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"

#include "../support/CaptureLog.h"
#include "../support/PoolGuard.h"
#include "../support/ScratchDirectory.h"
#include "GLTestContext.h"

namespace {

const char* passVertex = "void main() { gl_Position = ftransform(); }\n";
const char* flatFragment = "#include colour.glsl\nvoid main() { gl_FragColor = COLOUR; }\n";

// Red with the definition RED, otherwise the given colour.
std::string colours(const std::string& otherwise) {
    return "#ifdef RED\n#define COLOUR vec4(1.0, 0.0, 0.0, 1.0)\n#else\n#define COLOUR " + otherwise + "\n#endif\n";
}

// Recreates by hand what the loader works from: a "paths" block with the shader directory, a
// "shaders" block that maps each alias to its definition list, and a pool holding the built
// programs. Both aliases use the same flat.vert and flat.frag and differ only in the RED
// definition, so a change to one file concerns both.
class ShaderReload : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        setResourceMode(Files);
        scratch.write("flat.vert", passVertex);
        scratch.write("flat.frag", flatFragment);
        scratch.write("colour.glsl", colours("vec4(0.0, 1.0, 0.0, 1.0)"));
        VKNDemosys::parameters = std::make_unique<ParameterCollection>();
        add("paths", "shaders", scratch.directory());
        add("shaders", "green", "flat");
        add("shaders", "red", "flat, RED 1");
        VKNDemosys::shaderPool = &pool;
        for (const char* alias : {"green", "red"}) {
            auto shader = std::make_unique<Shader>();
            const std::string value = VKNDemosys::parameters->get("shaders")->get(alias);
            // The script value is split at the commas: "flat, RED 1" becomes the source name
            // "flat" and the definition "RED 1". A failed assertion leaves SetUp() at once, so the
            // remaining aliases are then not in the pool.
            ASSERT_TRUE(builder.buildShader(*shader, scratch.directory(), ShaderBuilder::parseDefinitionList(value)))
                << builder.getMessage();
            pool.add(alias, std::move(shader));
        }
    }
    void TearDown() override {
        VKNDemosys::parameters.reset();
        GLTest::TearDown();
    }

    // The first key of a block creates the block; later keys, such as "red" after "green", go into
    // the existing one.
    static void add(const std::string& block, const std::string& key, const std::string& value) {
        if (!VKNDemosys::parameters->has(block))
            VKNDemosys::parameters->add(block, std::make_unique<ParameterGroup>(block));
        VKNDemosys::parameters->get(block)->set(key, value);
    }

    // Clearing first keeps the colour of an earlier draw from being taken for the result of this
    // one.
    RGBA drawWith(const std::string& alias) {
        glClear(GL_COLOR_BUFFER_BIT);
        pool.getShader(alias)->use();
        glRectf(-1, -1, 1, 1);
        pool.getShader(alias)->unuse();
        return pixel(128, 128);
    }

    ScratchDirectory scratch;
    DataShaderPool pool;
    // Members are destroyed in reverse order, so the guard goes while the pool still exists.
    PoolGuard poolGuard;  // after the pool
    ShaderBuilder builder;
    ResourceLoader loader{"unused"};
};

TEST_F(ShaderReload, RebuildsEveryProgramInPlace) {
    // The pointer is taken before the reload so that the same object can be checked for a new
    // program id afterwards.
    Shader* green = pool.getShader("green");
    const GLuint before = green->getProgramId();
    scratch.write("colour.glsl", colours("vec4(0.0, 0.0, 1.0, 1.0)"));
    CaptureLog out;
    ASSERT_TRUE(loader.reloadShaders());
    EXPECT_EQ(pool.getShader("green"), green) << "effects keep their pointers";
    EXPECT_NE(green->getProgramId(), before);
    EXPECT_EQ(out.text(), "[Reloading Shaders]\n"
                          "Shader path = " + scratch.directory() + "\n"
                          "Adding shader 'green' = " + green->toString() + "\n"
                          "Adding shader 'red' = " + pool.getShader("red")->toString() + "\n"
                          "[Reloading Shaders] ... Done!\n");
    EXPECT_EQ(drawWith("green"), (RGBA{0, 0, 255, 255})) << "the include was read again";
    // RED selects the other branch of the include, so this program stays red although the file
    // changed. Had the reload dropped the definition, it would now be blue.
    EXPECT_EQ(drawWith("red"), (RGBA{255, 0, 0, 255})) << "the defines stay";
    EXPECT_TRUE(checkGLError("reload"));
}

TEST_F(ShaderReload, StopsAtTheFirstFailureKeepingThatProgram) {
    const GLuint before = pool.getShader("green")->getProgramId();
    scratch.write("flat.frag", "void main() { gl_FragColor = undefinedThing; }\n");
    CaptureLog out;
    EXPECT_FALSE(loader.reloadShaders());
    // The message names the source pair, 'flat', and not the alias. Only the start of the output
    // is compared, since the driver's own log follows it.
    const std::string expectedStart = "[Reloading Shaders]\nShader path = " + scratch.directory() +
                                      "\nError while recompiling 'flat' : \nError while compiling fragment shader\n"
                                      "Shader: flat.frag\n";
    EXPECT_EQ(out.text().substr(0, expectedStart.size()), expectedStart);
    // The second alias shares the broken flat.frag, so an attempt to build it would have failed
    // and printed as well.
    EXPECT_EQ(out.text().find("'red'"), std::string::npos) << "the reload stops at the first failure";
    EXPECT_EQ(out.text().find("Done"), std::string::npos);
    EXPECT_EQ(pool.getShader("green")->getProgramId(), before);
    EXPECT_EQ(drawWith("green"), (RGBA{0, 255, 0, 255}));
    EXPECT_TRUE(checkGLError("failed reload"));
}

TEST_F(ShaderReload, AScriptWithoutShadersHasNothingToReload) {
    // The pool still holds both programs here, so it is the script's missing block that leaves
    // nothing to do, and that counts as success.
    VKNDemosys::parameters = std::make_unique<ParameterCollection>();
    CaptureLog out;
    EXPECT_TRUE(loader.reloadShaders());
    EXPECT_EQ(out.text(), "[Reloading Shaders]\nNo shaders to re-load\n[Reloading Shaders] ... Done!\n");
}

}  // namespace
