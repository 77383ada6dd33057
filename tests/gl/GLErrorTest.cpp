/*
 * Checks that checkGLError returns true with nothing pending, prints and returns false for a
 * queued error, and leaves the queue empty afterwards.
 */
#include "core/GLError.h"

#include "GLTestContext.h"

#include "../support/CaptureLog.h"

class GLErrorCheck : public GLTest {};

TEST_F(GLErrorCheck, PrintsEveryPendingErrorWithItsLocation) {
    EXPECT_TRUE(checkGLError("clean"));
    // Queues GL_INVALID_ENUM, 0x0500, which is the 1280 printed below.
    glEnable(GL_TEXTURE_ENV);  // not a capability
    CaptureLog captured;
    EXPECT_FALSE(checkGLError("here"));
    EXPECT_EQ(captured.take(),
              "[GL_ERROR LOCATION = 'here']\n"
              "[GL_ERROR CODE 1280] 'invalid enumerant' in ->\n");
    EXPECT_TRUE(checkGLError("drained"));
}
