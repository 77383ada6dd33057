// ScreenHarness: the GL fixture for code that reads the demo system's screen
// record. It installs a record of the 256 x 256 window (with its 16:9 band)
// as VKNDemosys::screen, and after each test checks that no target was left
// bound and no GL error is pending.
//
//   class MyTargets : public ScreenHarness {};
//   TEST_F(MyTargets, DrawsIntoATarget) {
//       FrameBufferObject fbo(32, 32, false, false);
//       ...
//   }
#pragma once

#include "GLTestContext.h"
#include "core/ScreenSettings.h"

class ScreenHarness : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ScreenSettings screen;
};
