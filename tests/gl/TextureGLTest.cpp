/*
 * Checks how pictures become textures, how those are drawn, and what the pool reports about them.
 * Most tests write a small PNG to the temporary directory, load it with loadTexture(), and judge
 * the result by window pixels, by GL queries on the uploaded levels or by printed text. The
 * helpers unbind what they bind, because the tests also check that loading leaves no texture
 * bound. GL settings and the verbose switch are shared state, so tests that change them for a
 * check set them back.
 */
#include "core/GLError.h"
#include "resources/DataTexturePool.h"
#include "resources/ResourceAccess.h"
#include "resources/Texture.h"

#include "../support/CaptureLog.h"
#include "../support/PngBytes.h"
#include "GLTestContext.h"

#include <unistd.h>

namespace {

// Compares red, green and blue and ignores alpha. The tolerance absorbs rounding in blending:
// against 128, a value of 126 passes and 125 does not.
bool near(const RGBA& actual, const RGBA& expected, int tolerance = 2) {
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) return false;
    }
    return true;
}

std::string writePicture(const std::string& fileName, int width, int height, int channels,
                         const std::vector<uint8_t>& pixels) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // files.
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + fileName;
    writeBytes(path, pngBytes(width, height, channels, pixels));
    return path;
}

// GL reports width 0 for a level that has no image, so the result also tells whether the level
// exists.
GLint levelWidth(GLenum target, GLuint id, int level) {
    GLint width = 0;
    glBindTexture(target, id);
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
    glBindTexture(target, 0);
    return width;
}

class TextureDraw : public GLTest {};

}  // namespace

TEST_F(TextureDraw, APictureAppearsUprightEvenWithOddRGBRows) {
    // 3 x 2 RGB: 9 bytes per row, so rows are not 4-byte aligned.
    const std::vector<uint8_t> pixels = {
        255, 0, 0, 0, 255, 0, 0, 0, 255,    // top: red, green, blue
        255, 255, 0, 0, 255, 255, 255, 0, 255,  // bottom: yellow, cyan, magenta
    };
    const std::string path = writePicture("upright.png", 3, 2, 3, pixels);
    // With GL's default row alignment of 4, the second row would be read from byte 12 instead of
    // byte 9, and its colours would shift by one pixel.
    std::unique_ptr<Texture> texture = loadTexture(path, GL_TEXTURE_2D, false, Files);
    ASSERT_NE(texture, nullptr);
    texture->setFilter(GL_NEAREST);
    // The sizes come first, then the top left corner: 2 x 2 from (-1, 1) covers the whole window.
    // Nearest filtering keeps the six colours unmixed.
    texture->drawBlended(GL_ONE, GL_ZERO, 2.0f, 2.0f, -1.0f, 1.0f);
    const RGBA expected[2][3] = {
        {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}},  // window bottom
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},        // window top
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Samples the middle of each texel's area: for a 256 x 256 window the columns are 42,
            // 128 and 213 and the rows 64 and 192. Window rows count from the bottom, so
            // expected[0] is the picture's lower row.
            const int x = (2 * column + 1) * GLTestContext::width / 6;
            const int y = (2 * row + 1) * GLTestContext::height / 4;
            EXPECT_EQ(pixel(x, y), expected[row][column]) << "row " << row << " column " << column;
        }
    }
    EXPECT_TRUE(checkGLError("upright"));
}

TEST_F(TextureDraw, DrawBlendedBlendsDropsClearTexelsAndRestoresState) {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const uint8_t texels[] = {255, 0, 0, 0, 255, 0, 0, 128};  // clear red, half red
    Texture texture(2, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels);
    texture.setFilter(GL_NEAREST);
    glTranslatef(5.0f, 0.0f, 0.0f);  // must neither move the rectangles nor be lost

    // Top-left quadrant replacing, bottom-right quadrant blending by alpha.
    texture.drawBlended(GL_ONE, GL_ZERO, 1.0f, 1.0f, -1.0f, 1.0f);
    texture.drawBlended(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1.0f, 1.0f, 0.0f, 0.0f);

    const RGBA green{0, 255, 0, 255};
    // The quadrant spans columns 0 to 127 and its clear texel the first 64 of them. The factors
    // ONE and ZERO ignore alpha, so without the alpha test this pixel would be red.
    EXPECT_EQ(pixel(32, 192), green) << "alpha 0 is dropped by the alpha test";
    EXPECT_EQ(pixel(96, 192), (RGBA{255, 0, 0, 255}));
    // Alpha 128 is 128/255, about 0.502: red becomes 255 x 0.502 = 128, and the green behind it
    // keeps 255 x 0.498 = 127.
    EXPECT_TRUE(near(pixel(224, 64), RGBA{128, 127, 0, 255})) << int(pixel(224, 64)[0]);
    // The two quadrants that were not drawn still show the clear colour.
    EXPECT_EQ(pixel(192, 192), green);
    EXPECT_EQ(pixel(64, 64), green);

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint binding = -1, mode = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(binding, 0);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // GL stores matrices by column, so element 12 is the x translation set before drawing.
    EXPECT_EQ(modelView[12], 5.0f);
    EXPECT_TRUE(checkGLError("drawBlended"));
}

TEST_F(TextureDraw, LoadTextureShapesEachTarget) {
    const std::string strip = writePicture("strip.png", 256, 1, 4, std::vector<uint8_t>(256 * 4, 200));
    const std::string column = writePicture("column.png", 1, 256, 3, std::vector<uint8_t>(256 * 3, 200));
    const std::string picture = writePicture("picture.png", 5, 3, 3, std::vector<uint8_t>(5 * 3 * 3, 90));
    const std::string grey = writePicture("grey.png", 4, 4, 1, std::vector<uint8_t>(16, 90));
    // One row is one load. A width of 0 stands for a texture object that was created without an
    // image, as with the 3D target and the 8-bit picture. The mipmapped row expects 4 for a
    // picture 5 wide, because its level 0 is scaled to a power of two, while the description still
    // gives the picture's own size.
    struct Case {
        std::string path;
        GLenum target;
        bool mipmap;
        GLint level0Width;  // of the uploaded image; 0 when nothing was uploaded
        bool hasLevel1;
        std::string description;  // toString() after the file name and id
    };
    const Case cases[] = {
        {strip, GL_TEXTURE_1D, false, 256, false, "size='256,1',bpp='32'dimtype=GL_TEXTURE_1D }\n"},
        {column, GL_TEXTURE_1D, false, 256, false, "size='1,256',bpp='24'dimtype=GL_TEXTURE_1D }\n"},
        {picture, GL_TEXTURE_2D, false, 5, false, "size='5,3',bpp='24'dimtype=GL_TEXTURE_2D }\n"},
        {picture, GL_TEXTURE_2D, true, 4, true, "size='5,3',bpp='24' mipmapped dimtype=GL_TEXTURE_2D }\n"},
        {picture, GL_TEXTURE_3D, false, 0, false, "size='5,3',bpp='24'dimtype=GL_TEXTURE_3D }\n"},
        {grey, GL_TEXTURE_2D, false, 0, false, "size='4,4',bpp='8'dimtype=GL_TEXTURE_2D }\n"},
    };
    for (const Case& c : cases) {
        // Set to a value other than the expected one before each load, so that finding GL_MODULATE
        // afterwards shows that the load itself set it. The 3D row expects the value to be left
        // alone.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        std::unique_ptr<Texture> texture = loadTexture(c.path, c.target, c.mipmap, Files);
        ASSERT_NE(texture, nullptr) << c.description;
        EXPECT_NE(texture->getId(), 0u);
        EXPECT_EQ(texture->toString(),
                  "Texture {file='" + c.path + "',id=" + std::to_string(texture->getId()) + "'," + c.description);
        if (c.target != GL_TEXTURE_3D) {
            EXPECT_EQ(levelWidth(c.target, texture->getId(), 0), c.level0Width) << c.description;
            EXPECT_EQ(levelWidth(c.target, texture->getId(), 1) > 0, c.hasLevel1) << c.description;
        }
        GLint bound = -1;
        glGetIntegerv(c.target == GL_TEXTURE_1D ? GL_TEXTURE_BINDING_1D : GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "loading leaves no texture bound";
        GLint envMode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        EXPECT_EQ(envMode, c.target == GL_TEXTURE_3D ? GL_REPLACE : GL_MODULATE) << c.description;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    EXPECT_TRUE(checkGLError("loadTexture"));
}

TEST_F(TextureDraw, LoadTextureGivesNoneForMissingOrUndecodablePictures) {
    const std::string junk = ::testing::TempDir() + std::to_string(getpid()) + "_junk.png";
    // The file exists and can be read but is not a PNG, which separates a failed decode from a
    // missing file.
    writeBytes(junk, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    EXPECT_EQ(loadTexture(junk, GL_TEXTURE_2D, false, Files), nullptr);
    setResourceVerbose(true);
    CaptureLog captured;
    EXPECT_EQ(loadTexture(::testing::TempDir() + "absent.png", GL_TEXTURE_2D, true, Files), nullptr);
    // The line is printed although the file is absent, so it announces an attempt and not a
    // success.
    EXPECT_EQ(captured.take(), "Loading texture : " + ::testing::TempDir() + "absent.png\n");
    // The switch is global and would add output to later tests that compare the log exactly.
    setResourceVerbose(false);
    EXPECT_EQ(loadTexture("resources/graphics/absent.png", GL_TEXTURE_2D, false, Archive), nullptr);
}

TEST_F(TextureDraw, UploadErrorsArePrintedWithTheNameAndTheTextureIsStillReturned) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // One texel beyond the driver's limit makes the upload fail with GL_INVALID_VALUE on any
    // machine, whatever its limit is.
    const int width = largest + 1;
    const std::string wide = writePicture("wide.png", width, 1, 3, std::vector<uint8_t>(size_t(width) * 3, 7));
    CaptureLog captured;
    std::unique_ptr<Texture> texture = loadTexture(wide, GL_TEXTURE_2D, false, Files);
    EXPECT_EQ(captured.take(), "[GL_ERROR] 'invalid value' in ->" + wide + "\n");
    ASSERT_NE(texture, nullptr);
    // The width is that of the picture, so it says nothing about whether GL holds an image.
    EXPECT_EQ(texture->getWidth(), width);
    // Printing the error also took it out of GL's error state, so nothing is left pending.
    EXPECT_TRUE(checkGLError("after the upload error"));
}

TEST_F(TextureDraw, ThePoolDumpTotalsTextureMemoryAndPictureBytes) {
    const std::string rgba = writePicture("rgba.png", 4, 4, 4, std::vector<uint8_t>(64, 1));
    const std::string rgb = writePicture("rgb.png", 2, 2, 3, std::vector<uint8_t>(12, 1));
    DataTexturePool pool;
    pool.add("rgba", loadTexture(rgba, GL_TEXTURE_2D, false, Files));
    pool.add("rgb", loadTexture(rgb, GL_TEXTURE_2D, false, Files));
    const std::string dump = pool.toString();
    // The 76 bytes are 4 x 4 x 4 = 64 for the first picture plus 2 x 2 x 3 = 12 for the second,
    // and the MB figure is 76 / 1048576. The comparison stops at the first entry, because entries
    // carry ids and paths that change between runs. "rgb" comes first there although it was added
    // second.
    EXPECT_EQ(dump.substr(0, dump.find("    rgb =")),
              "DataTexturePool {\n"
              "    total memory size : 7.24792e-05 MB - 76 bytes\n"
              "    total file size : 6.67572e-06 mb - 7 bytes\n"
              "    numTextures = 2\n");
}
