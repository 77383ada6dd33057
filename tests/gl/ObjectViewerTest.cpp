// The object viewer draws a forged object lit through its own program and
// leaves the state as it found it.
#include "ObjectViewer.h"

#include "GLTestContext.h"
#include "core/GLError.h"
#include "forge/ForgeCommand.h"

#include "../support/ScratchDirectory.h"

#include <sstream>

namespace {

// Forges a droid into a scratch directory, loads it through ObjectViewer and checks the messages,
// triangle counts and pixels that come back. SetUp runs before each test, so each has its own
// object file and options that name it. The tests change those options before they build a viewer
// from them, and the ones that draw assert load first.
class ObjectViewerDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        std::ostringstream out, err;
        // A fatal failure here also skips the test body, so no test goes on to load an object that
        // the forge did not write.
        ASSERT_EQ(ForgeCommand::run({"object", "droid", (scratch / "droid.obj").string()}, out, err), 0) << err.str();
        options.objectPath = (scratch / "droid.obj").string();
        options.shaderDir = VIEWER_SHADERS;
        options.width = GLTestContext::width;
        options.height = GLTestContext::height;
    }

    ScratchDirectory scratch;
    ViewerOptions options;
};

TEST_F(ObjectViewerDraw, ShowsTheObjectLitInTheMiddleOfTheBackground) {
    options.turn = 0;
    options.elevation = 0;
    ObjectViewer viewer(options);
    ASSERT_TRUE(viewer.load()) << viewer.getMessage();
    viewer.draw(0);
    // The torso from the front, lit, and the dusk background in the corner.
    const RGBA middle = GLTestContext::pixel(128, 128);
    const RGBA corner = GLTestContext::pixel(2, 2);
    EXPECT_NE(middle, corner);
    // A black, unlit silhouette would differ from the corner as well and pass the check above; the
    // sum of the channels rules that out.
    EXPECT_GT(middle[0] + middle[1] + middle[2], 20);
    EXPECT_NEAR(corner[0], 61, 2);
    EXPECT_NEAR(corner[1], 33, 2);
    EXPECT_NEAR(corner[2], 87, 2);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_TRUE(checkGLError("ObjectViewerDraw"));
}

TEST_F(ObjectViewerDraw, ParadesDroidClones) {
    options.droidsPath = options.objectPath;
    options.droidCount = 12;
    ObjectViewer parade(options);
    ASSERT_TRUE(parade.load()) << parade.getMessage();
    // droidCount stays at 12; without a path to the droid there are no clones, which makes this
    // viewer the unit for the count below.
    options.droidsPath.clear();
    ObjectViewer single(options);
    ASSERT_TRUE(single.load()) << single.getMessage();
    // The object itself and twelve clones; the hidden source droid is not counted.
    EXPECT_GT(single.triangleCount(), 100);
    EXPECT_EQ(parade.triangleCount(), 13 * single.triangleCount());
    parade.draw(0);
    EXPECT_TRUE(checkGLError("ParadesDroidClones"));
}

TEST_F(ObjectViewerDraw, RefusesACameraOrNodeTheObjectLacks) {
    options.camera = "Nowhere";
    ObjectViewer viewer(options);
    EXPECT_FALSE(viewer.load());
    EXPECT_EQ(viewer.getMessage(), "the object has no camera 'Nowhere'");
    // The camera has to be cleared first, or its message could come up again in place of the
    // node's.
    options.camera.clear();
    options.node = "Nothing";
    ObjectViewer other(options);
    EXPECT_FALSE(other.load());
    EXPECT_EQ(other.getMessage(), "the object has no node 'Nothing'");
}

}  // namespace
