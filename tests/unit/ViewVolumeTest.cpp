/*
 * Checks which boxes ViewVolume::excludes drops, given a projection, a camera matrix, a model
 * matrix and the box's two corners. Two tests place boxes by hand against the view that frustum()
 * gives. The last draws random boxes and compares the answer with inside(), a point test that uses
 * the same matrices but not ViewVolume. That comparison is strict one way only: a box with a
 * visible point must be kept, while a box outside may be kept now and then.
 */
#include "scene/Matrix4.h"
#include "scene/ViewVolume.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using Box = std::array<float, 3>;

// glFrustum's matrix (column-major): near 1, far 800, a 16:9 view.
Matrix4 frustum() {
    const float l = -0.71f, r = 0.71f, b = -0.4f, t = 0.4f, n = 1.0f, f = 800.0f;
    // At depth d the view reaches 0.71 * d to each side and 0.4 * d up and down, so at z = -20 it
    // spans x from -14.2 to 14.2 and y from -8 to 8.
    const float values[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0,
                              (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                              0, 0, -2 * f * n / (f - n), 0};
    return Matrix4(values);
}

Matrix4 translation(float x, float y, float z) {
    Matrix4 m;
    m.setTranslation({x, y, z});
    return m;
}

// Whether the point, placed by model, lands inside the clip volume.
bool inside(const Matrix4& clip, const Matrix4& model, float x, float y, float z) {
    const Matrix4 m = clip * model;
    float p[4];
    for (int row = 0; row < 4; ++row) p[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    // The fourth row of the projection makes p[3] equal to -z in eye space, so it is negative
    // behind the eye and no absolute value can pass.
    return std::fabs(p[0]) <= p[3] && std::fabs(p[1]) <= p[3] && std::fabs(p[2]) <= p[3];
}

}  // namespace

TEST(ViewVolume, ExcludesOnlyBoxesWhollyBeyondOnePlane) {
    const ViewVolume view(frustum(), Matrix4());
    struct Case {
        const char* what;
        Box lo, hi;
        bool excluded;
    };
    const Case cases[] = {
        {"in front, in the middle", {-1, -1, -20}, {1, 1, -10}, false},
        {"behind the eye", {-1, -1, 2}, {1, 1, 5}, true},
        {"around the eye", {-1, -1, -1}, {1, 1, 1}, false},
        {"far to the left", {-60, -1, -20}, {-40, 1, -10}, true},
        {"far above", {-1, 30, -20}, {1, 40, -10}, true},
        {"across the left edge", {-20, -1, -20}, {0, 1, -10}, false},
        {"beyond the far plane", {-1, -1, -900}, {1, 1, -850}, true},
        {"across the far plane", {-1, -1, -900}, {1, 1, -700}, false},
        // Corners beyond the left and the right planes, none beyond both: kept.
        {"wider than the view", {-100, -1, -20}, {100, 1, -10}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(view.excludes(Matrix4(), c.lo, c.hi), c.excluded) << c.what;
}

TEST(ViewVolume, TheModelMatrixPlacesTheBox) {
    // The camera puts the unmoved box at z -11 to -9. Moving it by 20 gives z 9 to 11, behind the
    // eye; moving it 50 sideways leaves x at 49 or more, where the view ends at 7.81.
    const ViewVolume view(frustum(), translation(0, 0, -10));
    const Box lo{-1, -1, -1}, hi{1, 1, 1};
    EXPECT_FALSE(view.excludes(Matrix4(), lo, hi));
    EXPECT_TRUE(view.excludes(translation(0, 0, 20), lo, hi)) << "moved behind the eye";
    EXPECT_TRUE(view.excludes(translation(50, 0, 0), lo, hi)) << "moved to the right";
    EXPECT_FALSE(view.excludes(translation(5, 0, 0), lo, hi)) << "still in view";
}

// Thousands of random boxes under random rigid placements and scales: a box
// with any point inside the view is never excluded; and a good share of the
// boxes outside it are.
TEST(ViewVolume, NeverExcludesABoxThatReachesTheView) {
    std::mt19937 random(20261218u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto spread = [&](float range) { return (unit(random) * 2.0f - 1.0f) * range; };
    int excluded = 0, outside = 0;
    for (int i = 0; i < 4000; ++i) {
        const Matrix4 camera = Matrix4::rotationY(spread(3.2f)) * translation(spread(20), spread(5), spread(20));
        const ViewVolume view(frustum(), camera);
        Matrix4 model = Matrix4::rotationX(spread(3.2f)) * Matrix4::rotationZ(spread(3.2f));
        const float scale = 0.2f + unit(random) * 5.0f;
        // Elements 0 to 11 are the three axis columns, so this scales the box about its own origin
        // and leaves the translation column alone.
        for (int k = 0; k < 12; ++k) model[k] *= scale;
        model.setTranslation({spread(60), spread(30), spread(60)});
        const Box lo{spread(4), spread(4), spread(4)};
        const Box hi{lo[0] + unit(random) * 8, lo[1] + unit(random) * 8, lo[2] + unit(random) * 8};
        bool reaches = false;
        // s counts through a 6 x 6 x 6 grid that includes the faces and corners: s = 47 gives
        // fractions 1, 0.2 and 0.2, and s = 215 gives hi itself.
        for (int s = 0; s < 216 && !reaches; ++s) {
            const float fx = static_cast<float>(s % 6) / 5.0f;
            const float fy = static_cast<float>(s / 6 % 6) / 5.0f;
            const float fz = static_cast<float>(s / 36) / 5.0f;
            reaches = inside(frustum() * camera, model, lo[0] + (hi[0] - lo[0]) * fx, lo[1] + (hi[1] - lo[1]) * fy,
                             lo[2] + (hi[2] - lo[2]) * fz);
        }
        const bool excludes = view.excludes(model, lo, hi);
        if (reaches) {
            EXPECT_FALSE(excludes) << "case " << i;
        } else {
            // The grid can miss a thin overlap, so a box counted here may still touch the view;
            // that is why only the share of exclusions is checked, not each case.
            ++outside;
            excluded += excludes ? 1 : 0;
        }
    }
    ASSERT_GT(outside, 1000);
    EXPECT_GT(excluded, outside / 2) << "the test drops too few boxes to be of use";
}
