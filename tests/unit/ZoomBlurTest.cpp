/*
 * Steps a ZoomBlur through its passes and checks the alpha and zoom it reports before each
 * advance.
 */
#include "glow/ZoomBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(ZoomBlur, FifteenPassesWhateverTheFadeRate) {
    struct Case {
        float numPasses;
        std::vector<int> alphaFifteenths;  // of the passes 1 to 15
    };
    // Alpha starts at 1 and loses 1 / numPasses per pass with no lower limit: at 5 it is 0 on pass
    // 5 and -27/15 on pass 14. Zoom ignores the rate.
    const Case cases[] = {
        {15.0f, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {5.0f, {15, 12, 9, 6, 3, 0, -3, -6, -9, -12, -15, -18, -21, -24, -27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numPasses);
        ZoomBlur blur;
        blur.begin(c.numPasses);
        for (int pass = 0; pass < ZoomBlur::passCount; ++pass) {
            EXPECT_NEAR(blur.alpha(), c.alphaFifteenths[pass] / 15.0f, 1e-5f) << "pass " << pass;
            EXPECT_NEAR(blur.zoom(), (15 + pass) / 15.0f, 1e-5f) << "pass " << pass;
            blur.advance();
        }
    }
}

TEST(ZoomBlur, NoKeysFadeAtOnceToMinusInfinity) {
    ZoomBlur blur;
    blur.begin(0.0f);
    EXPECT_EQ(blur.alpha(), 1.0f);
    blur.advance();
    EXPECT_TRUE(std::isinf(blur.alpha()) && blur.alpha() < 0);
}

}  // namespace
