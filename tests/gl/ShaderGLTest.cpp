/*
 * Builds small GLSL programs from sources held in memory and judges them by what the driver and
 * the window report. The tests fill or change the source map, build or rebuild a Shader from it,
 * then compare program ids, stored source text, messages or a pixel. The fixture's builder loads
 * through that same map, so an edit to the map takes effect at the next build. For drawing, the
 * program is put in use first, then its uniforms are set, then the quad is drawn.
 */
#include "core/GLError.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"
#include "resources/Texture.h"

#include "../support/CaptureLog.h"
#include "../support/StubSources.h"
#include "GLTestContext.h"

namespace {

const char* passVertex = "void main() { gl_Position = ftransform(); }\n";
const char* colourFragment = "uniform vec4 color;\nvoid main() { gl_FragColor = color; }\n";

class ShaderDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        sources.files["sh/color.vert"] = passVertex;
        sources.files["sh/color.frag"] = colourFragment;
        sources.files["sh/unit1.vert"] = "varying vec2 uv;\n"
                                         "void main() { uv = gl_MultiTexCoord0.xy; gl_Position = ftransform(); }\n";
        // The sampler is declared only in sampler.glsl, so this fragment compiles only if the
        // include line is replaced by that file's text.
        sources.files["sh/unit1.frag"] = "#include sampler.glsl\n"
                                         "varying vec2 uv;\n"
                                         "void main() { gl_FragColor = texture2D(picture, uv); }\n";
        sources.files["sh/sampler.glsl"] = "uniform sampler2D picture;";
    }

    // The first list entry names the source pair and the later ones become #define lines in front
    // of both sources. For example {"color", "UNUSED 1"} reads sh/color.vert and sh/color.frag and
    // starts each with "#define UNUSED 1".
    bool build(Shader& shader, const std::vector<std::string>& list) {
        return builder.buildShader(shader, "sh/", list);
    }

    StubSources sources;
    // Must stay below sources: members are initialised in declaration order, and the builder's
    // loader comes from that object.
    ShaderBuilder builder{sources.loader()};
};

// Covers -1 to 1 on both axes, which is the whole window only while the matrices are identity,
// because the vertex shaders here go through ftransform().
void fullScreenQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// The start value of -1 keeps a query that fails and writes nothing from passing as 0, which the
// checks on cleared bindings expect.
GLint integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

TEST_F(ShaderDraw, AColourUniformReachesThePixels) {
    Shader shader;
    ASSERT_TRUE(build(shader, {"color", "UNUSED 1"})) << builder.getMessage();
    EXPECT_EQ(shader.getVertexSource(), std::string("#define UNUSED 1\n") + passVertex + "\n");
    EXPECT_EQ(shader.getFragmentSource(), std::string("#define UNUSED 1\n") + colourFragment + "\n");
    shader.use();
    shader.setUniform4f("color", 0.2f, 0.4f, 0.6f, 1.0f);
    fullScreenQuad();
    shader.unuse();
    // Each channel is the uniform times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_EQ(pixel(128, 128), (RGBA{51, 102, 153, 255}));
    EXPECT_TRUE(checkGLError("colour uniform"));
}

TEST_F(ShaderDraw, TextureSettersBindTheirUnitAndUnuseClearsThem) {
    Shader shader;
    ASSERT_TRUE(build(shader, {"unit1"})) << builder.getMessage();
    const uint8_t orange[] = {255, 128, 0, 255};
    // A single texel gives the same orange at any coordinate, and a 1 x 1 texture is complete with
    // one level, so neither filter nor mipmaps can affect the pixel.
    Texture texture(1, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, orange);
    shader.use();
    shader.setTexture1("picture", &texture);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    fullScreenQuad();
    EXPECT_EQ(pixel(128, 128), (RGBA{255, 128, 0, 255}));

    shader.unuse();
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    // Bindings and enables belong to the active unit, so unit 1 has to be selected before it is
    // queried, and unit 0 selected again afterwards.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(checkGLError("texture units"));
}

TEST_F(ShaderDraw, FailedBuildsLeaveTheirMessage) {
    sources.files["sh/bad_vert.vert"] = "void main() { gl_Position = nonsense; }\n";
    sources.files["sh/bad_vert.frag"] = colourFragment;
    sources.files["sh/bad_frag.vert"] = passVertex;
    sources.files["sh/bad_frag.frag"] = "void main() { gl_FragColor = nonsense; }\n";
    sources.files["sh/no_frag.vert"] = passVertex;
    // This source compiles, since a shader without main() is only rejected when the pair is
    // linked.
    sources.files["sh/no_main.vert"] = "void helper() {}\n";
    sources.files["sh/no_main.frag"] = colourFragment;
    sources.files["sh/lost_include.vert"] = passVertex;
    sources.files["sh/lost_include.frag"] = "#include lost.glsl\n";
    sources.files["sh/empty.vert"] = "";
    struct Case {
        std::string name;
        std::string message;  // the start of it when withLog
        bool withLog;
    };
    const Case cases[] = {
        {"bad_vert", "Error while compiling vertex shader\nShader: bad_vert.vert\n", true},
        {"bad_frag", "Error while compiling fragment shader\nShader: bad_frag.frag\n", true},
        {"no_frag", "Fragement shader 'no_frag.frag' not found", false},
        {"no_main", "Error while linking shader pair\nShader: no_main\n", true},
        {"lost_include", "Failed to include '#include lost.glsl' in lost_include.frag depth 0", false},
        {"empty", "Error while compiling vertex shader\nShader: empty.vert\n", true},
    };
    for (const Case& c : cases) {
        Shader shader;
        EXPECT_FALSE(build(shader, {c.name, "A"})) << c.name;
        const std::string& message = builder.getMessage();
        if (c.withLog) {
            // The text after the fixed start comes from the driver and differs between machines,
            // so it is compared with the shader's own log instead of a literal.
            EXPECT_EQ(message.substr(0, c.message.size()), c.message);
            EXPECT_GT(message.size(), c.message.size()) << "the driver's log follows: " << c.name;
            EXPECT_EQ(message.substr(c.message.size()), shader.getErrorLog());
        } else {
            EXPECT_EQ(message, c.message);
        }
    }
    Shader empty;
    build(empty, {"empty", "A"});
    // The assembled source can still be read after its compilation failed.
    EXPECT_EQ(empty.getVertexSource(), "#define A\n\n");
}

TEST_F(ShaderDraw, ARebuildReplacesTheProgramAndKeepsEarlierErrors) {
    sources.files["sh/flip.vert"] = "void main() { gl_Position = nonsense; }\n";
    sources.files["sh/flip.frag"] = colourFragment;
    Shader shader;
    ASSERT_FALSE(build(shader, {"flip"}));
    const std::string firstLog = shader.getErrorLog();

    sources.files["sh/flip.vert"] = passVertex;
    ASSERT_TRUE(build(shader, {"flip"})) << builder.getMessage();
    const GLuint firstProgram = shader.getProgramId();
    ASSERT_TRUE(build(shader, {"flip"}));
    // GL may hand out a freed name again, so the ids are sure to differ only if the new program is
    // created before the old one is deleted.
    EXPECT_NE(shader.getProgramId(), firstProgram);
    EXPECT_FALSE(glIsProgram(firstProgram)) << "the replaced program is deleted";
    // Two good builds have not cleared the log, so a non-empty log does not mean that the current
    // program is broken.
    EXPECT_EQ(shader.getErrorLog(), firstLog);
    EXPECT_TRUE(checkGLError("rebuild"));
}

TEST_F(ShaderDraw, OnlyTheFloatSetterReportsAMissingUniform) {
    Shader shader;
    ASSERT_TRUE(build(shader, {"color"}));
    shader.use();
    CaptureLog captured;
    shader.setUniform1f("speed", 1.0f);
    shader.setUniform1f("speed", 2.0f);
    shader.setUniform2f("speed", 1.0f, 2.0f);
    shader.setUniform4f("tint", 1.0f, 2.0f, 3.0f, 4.0f);
    // Both calls for 'speed' print, so the message is not limited to once per name, while the two-
    // and four-component setters stay silent.
    EXPECT_EQ(captured.take(),
              "Error: Uniform variable 'speed' not found!\nError: Uniform variable 'speed' not found!\n");
    shader.unuse();
    EXPECT_TRUE(checkGLError("missing uniforms"));
}

TEST_F(ShaderDraw, AFailedRebuildKeepsTheWorkingProgram) {
    Shader shader;
    ASSERT_TRUE(build(shader, {"color"})) << builder.getMessage();
    const GLuint working = shader.getProgramId();

    sources.files["sh/color.frag"] = "void main() { gl_FragColor = broken; }\n";
    EXPECT_FALSE(builder.rebuildShader(shader, "sh/", {"color"}));
    EXPECT_EQ(shader.getProgramId(), working);
    EXPECT_TRUE(glIsProgram(working));
    // The stored source stays that of the working program, although the error log already belongs
    // to the failed attempt.
    EXPECT_EQ(shader.getFragmentSource(), colourFragment + std::string("\n"));
    EXPECT_NE(shader.getErrorLog(), "") << "the failed build's log is kept";
    shader.use();
    shader.setUniform4f("color", 0, 1, 0, 1);
    fullScreenQuad();
    shader.unuse();
    EXPECT_EQ(pixel(128, 128), (RGBA{0, 255, 0, 255}));

    sources.files["sh/color.frag"] = "uniform vec4 color;\nvoid main() { gl_FragColor = color.bgra; }\n";
    ASSERT_TRUE(builder.rebuildShader(shader, "sh/", {"color"})) << builder.getMessage();
    EXPECT_NE(shader.getProgramId(), working);
    EXPECT_FALSE(glIsProgram(working)) << "the replaced program is deleted";
    shader.use();
    shader.setUniform4f("color", 1, 0, 0, 1);
    fullScreenQuad();
    shader.unuse();
    // The new fragment swizzles the uniform: (1, 0, 0, 1) read as bgra is (0, 0, 1, 1). Blue
    // therefore proves that the new source is running, where the old one would give red.
    EXPECT_EQ(pixel(128, 128), (RGBA{0, 0, 255, 255}));
    EXPECT_TRUE(checkGLError("rebuild in place"));
}
