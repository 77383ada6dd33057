#include "core/GLError.h"

#include "GLTestContext.h"

class GLErrorCheck : public GLTest {};

TEST_F(GLErrorCheck, PrintsEveryPendingErrorWithItsLocation) {
    EXPECT_TRUE(checkGLError("clean"));
    glEnable(GL_TEXTURE_ENV);  // not a capability
    testing::internal::CaptureStdout();
    EXPECT_FALSE(checkGLError("here"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[GL_ERROR LOCATION = 'here']\n"
              "[GL_ERROR CODE 1280] 'invalid enumerant' in ->\n");
    EXPECT_TRUE(checkGLError("drained"));
}
