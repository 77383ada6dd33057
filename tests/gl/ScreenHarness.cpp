/*
 * Publishes the fixture's own screen record through a global pointer for the length of one test,
 * and clears the pointer before the record is destroyed.
 */
#include "ScreenHarness.h"

#include "core/GLError.h"
#include "core/VKNDemosys.h"
#include "resources/FrameBufferObject.h"

void ScreenHarness::SetUp() {
    GLTest::SetUp();
    screen.resize(GLTestContext::width, GLTestContext::height);
    VKNDemosys::screen = &screen;
}

void ScreenHarness::TearDown() {
    EXPECT_EQ(FrameBufferObject::stackDepth(), 0) << "a test left targets bound";
    EXPECT_TRUE(checkGLError("after the test"));
    VKNDemosys::screen = nullptr;
}
