/*
 * Draws small meshes through shader instances and the fixed pipeline, then probes single pixels
 * and reads GL state back. The fixture builds two programs from in-memory sources; a test wraps
 * one in an instance, calls begin, draws a buffer and calls end. After end the tests expect the
 * program and the buffers they look at to be unbound, so that one draw does not leak into the
 * next. Probes are window pixels counted from the bottom left: a device coordinate c falls at (c +
 * 1) * 128, so 0.5 is pixel 192.
 */
#include "core/GLError.h"
#include "render/MeshBuffer.h"
#include "render/PolygonMesh.h"
#include "render/ShaderColor.h"
#include "render/ShaderTexture.h"
#include "render/ShaderTextureColor.h"
#include "render/VBO.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"
#include "resources/Texture.h"
#include "scene/Material.h"

#include "../support/StubSources.h"
#include "GLTestContext.h"

namespace {

const RGBA black{0, 0, 0, 255};

// The value starts at -1 so that a query GL rejects, which writes nothing, cannot pass for the 0
// that means unbound.
GLint integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Builds the programs the shader instances are tried with.
class RenderDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The keys are the directory and name later given to buildShader plus the stage's
        // extension, so both parts must match for the builder to find the text.
        sources.files["sh/color.vert"] = "void main() { gl_Position = ftransform(); }\n";
        sources.files["sh/color.frag"] = "uniform vec4 color;\nvoid main() { gl_FragColor = color; }\n";
        sources.files["sh/texturecolor.vert"] =
            "varying vec2 uv;\nvoid main() { uv = gl_MultiTexCoord0.xy; gl_Position = ftransform(); }\n";
        sources.files["sh/texturecolor.frag"] =
            "uniform sampler2D texture;\nuniform vec4 color;\nvarying vec2 uv;\n"
            "void main() { gl_FragColor = texture2D(texture, uv) * color; }\n";
        ShaderBuilder builder(sources.loader());
        // A failed assertion here keeps the test body from running, so no test draws with a
        // program that did not build.
        ASSERT_TRUE(builder.buildShader(colourProgram, "sh/", {"color"})) << builder.getMessage();
        ASSERT_TRUE(builder.buildShader(textureColourProgram, "sh/", {"texturecolor"})) << builder.getMessage();
    }

    StubSources sources;
    // Instances take the address of these programs. As fixture members they outlive the instances
    // local to a test.
    Shader colourProgram;
    Shader textureColourProgram;
};

}  // namespace

TEST_F(RenderDraw, AMeshDrawnWithAColourInstanceLandsWhereItsMatrixPutsIt) {
    // Two triangles of a square of side 0.2 around the origin, positions only.
    const float square[] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, 0.1f, 0.1f, 0,
                            -0.1f, -0.1f, 0, 0.1f, 0.1f, 0, -0.1f, 0.1f, 0};
    MeshBuffer mesh;
    mesh.createVertexBuffer(6, 3, 0, 0, square);
    // Three position floats of 4 bytes, with no normal or texture coordinate.
    EXPECT_EQ(mesh.getStride(), 12);
    ShaderColor instance(&colourProgram);
    instance.setColor(1.0f, 0.5f, 0.0f, 1.0f);

    // ftransform reads the matrix current at the draw, so the move has to come first. The square
    // then spans pixels 179 to 205 across and 51 to 77 up.
    glTranslatef(0.5f, -0.5f, 0.0f);
    instance.begin(nullptr);
    mesh.draw();
    instance.end();

    EXPECT_EQ(pixel(192, 64), (RGBA{255, 128, 0, 255}));
    EXPECT_EQ(pixel(128, 128), black);
    // This is the spot mirrored in both axes; a matrix applied with the wrong signs would light
    // it.
    EXPECT_EQ(pixel(64, 192), black);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(checkGLError("colour mesh"));
}

// Object files give meshes without indices; their vertices pair up in order.
TEST_F(RenderDraw, LinesPairTheIndicesOrElseTheVerticesInOrder) {
    // The height 0.502 maps to 192.256, inside pixel row 192; exactly 0.5 would put the line on
    // the border between rows 191 and 192.
    const float triangle[] = {-0.5f, 0.502f, 0, 0.5f, 0.502f, 0, 0, -0.5f, 0};
    const unsigned int indices[] = {0, 1, 2};
    for (const bool indexed : {false, true}) {
        // Without the clear, the line of the first pass would satisfy the probes of the second.
        glClear(GL_COLOR_BUFFER_BIT);
        MeshBuffer mesh;
        mesh.createVertexBuffer(3, 3, 0, 0, triangle);
        // The count is in triangles, so 1 stands for three indices.
        if (indexed) mesh.createIndexBuffer(1, indices);
        ShaderColor instance(&colourProgram);
        instance.setColor(0.0f, 1.0f, 0.0f, 1.0f);
        instance.begin(nullptr);
        mesh.drawLines();
        instance.end();
        EXPECT_EQ(pixel(128, 192), (RGBA{0, 255, 0, 255})) << indexed;
        EXPECT_EQ(pixel(100, 192), (RGBA{0, 255, 0, 255})) << indexed;
        // This pixel lies inside the triangle and stays black because lines do not fill it. Three
        // vertices make one pair, 0 and 1; the third has no partner and GL ignores it.
        EXPECT_EQ(pixel(128, 100), black) << indexed;
        EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
        EXPECT_TRUE(checkGLError("lines")) << indexed;
    }
}

TEST_F(RenderDraw, AnIndexedInterleavedMeshSamplesItsMaterialsTexture) {
    // Position, normal, texture coordinate: 8 floats, texture coordinates at byte 24.
    const float vertices[] = {
        -1, 0, 0, 0, 0, 1, 0, 0,  //
        0,  0, 0, 0, 0, 1, 1, 0,  //
        0,  1, 0, 0, 0, 1, 1, 1,  //
        -1, 1, 0, 0, 0, 1, 0, 1,  //
    };
    const unsigned int triangles[] = {0, 1, 2, 0, 2, 3};
    MeshBuffer mesh;
    mesh.createVertexBuffer(4, 3, 3, 2, vertices);
    mesh.createIndexBuffer(2, triangles);
    EXPECT_EQ(mesh.getStride(), 32);
    const uint8_t texels[] = {0, 0, 255, 255, 255, 255, 255, 255};  // blue, white
    Texture texture(2, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels);
    // Nearest filtering keeps the two texels from blending, so each probe sees one pure colour.
    texture.setFilter(GL_NEAREST);
    Material material;
    material.setTexture(&texture);
    ShaderTextureColor instance(&textureColourProgram);
    instance.setColor(1.0f, 1.0f, 0.0f, 1.0f);

    instance.begin(&material);
    mesh.draw();
    instance.end();

    // The mesh covers the top-left quadrant: blue * yellow on its left, white * yellow on its right.
    EXPECT_EQ(pixel(32, 192), black);
    // Pixel 96 is x = -0.25, where the texture coordinate is 0.75 and so picks the second texel.
    // White times yellow gives 255, 255, 0.
    EXPECT_EQ(pixel(96, 192), (RGBA{255, 255, 0, 255}));
    EXPECT_EQ(pixel(192, 192), black);
    EXPECT_EQ(pixel(96, 64), black);
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    glDisable(GL_TEXTURE_2D);
    EXPECT_TRUE(checkGLError("textured mesh"));
}

TEST_F(RenderDraw, InstancesBeginWithTheirProgramAndOnlyAMaterialsTexture) {
    Material plain;
    plain.setDiffuse(0.0f, 0.5f, 1.0f);
    ShaderInstance base(&colourProgram);
    base.begin(&plain);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(colourProgram.getProgramId()));
    GLfloat diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // Exact comparison works because 0.5 has an exact float representation.
    EXPECT_EQ(diffuse[1], 0.5f) << "the base applies the material";
    base.end();
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);

    ShaderTexture textured(&textureColourProgram);
    // No material and a material without a texture must both leave texture binding 0.
    const Material* materials[] = {nullptr, &plain};
    for (const Material* material : materials) {
        textured.begin(material);
        EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(textureColourProgram.getProgramId()));
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
        textured.end();
    }
    EXPECT_TRUE(checkGLError("instances"));
}

TEST_F(RenderDraw, AVboDrawsItsQuadsWherePositionsWereRewrittenThroughTheMapping) {
    PolygonMesh grid;
    grid.allocate(4, 1, 4);
    const float corners[4][2] = {{-0.9f, -0.9f}, {-0.7f, -0.9f}, {-0.7f, -0.7f}, {-0.9f, -0.7f}};
    for (int v = 0; v < 4; ++v) {
        grid.vertex(v)[0] = corners[v][0];
        grid.vertex(v)[1] = corners[v][1];
    }
    grid.setQuad(0, 0, 1, 2, 3);
    // The buffer is built once the grid's corners and quad are set; the later changes go through
    // the mapping alone.
    VBO buffer(grid);

    buffer.map(GL_WRITE_ONLY);
    float* positions = buffer.mappedVertices();
    ASSERT_NE(positions, nullptr);
    for (int v = 0; v < 4; ++v) {
        // Positions are packed three floats to a vertex, and z is left alone. Negating both x and
        // y is a half turn, so the quad keeps its winding.
        positions[3 * v] = -corners[v][0];  // mirror into the top-right corner
        positions[3 * v + 1] = -corners[v][1];
    }
    // GL does not allow drawing from a buffer that is still mapped, so each map is closed before
    // the draw below.
    buffer.unmap();
    EXPECT_EQ(buffer.mappedVertices(), nullptr);

    buffer.map(GL_READ_ONLY);
    ASSERT_NE(buffer.mappedVertices(), nullptr);
    // The first corner's x was -0.9f, and negating a float is exact, so plain equality holds.
    EXPECT_EQ(buffer.mappedVertices()[0], 0.9f);
    buffer.unmap();

    // No shader instance is begun here, so the quad takes GL's current colour.
    glColor3f(0.0f, 1.0f, 0.0f);
    buffer.draw(GL_QUADS);
    EXPECT_EQ(pixel(256 - 26, 256 - 26), (RGBA{0, 255, 0, 255}));
    // The original corners covered pixels 13 to 38 here; black shows that the rewritten positions
    // were drawn instead.
    EXPECT_EQ(pixel(26, 26), black);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(checkGLError("vbo"));
}
