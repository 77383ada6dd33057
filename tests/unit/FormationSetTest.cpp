/*
 * Checks where the 224 droids stand in each formation, how they move from one formation to
 * another, and how they bob. Fixed slots are compared with positions worked out by hand. The morph
 * is then checked against those slots, both at a fraction between two formations and at the wrap
 * back to the first. Out-of-range track values and the seeded phases come last.
 */
#include "droids/FormationSet.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace {

// The polar angle is summed slot by slot in single precision, so far round
// the rings the places drift by a few thousandths.
void expectSlot(const FormationSet::Slot& slot, Vec3 position, float yaw) {
    EXPECT_NEAR(slot.position.x, position.x, 2e-3f);
    EXPECT_FLOAT_EQ(slot.position.y, position.y);
    EXPECT_NEAR(slot.position.z, position.z, 2e-3f);
    EXPECT_FLOAT_EQ(slot.rotation.x, 0.0f);
    EXPECT_NEAR(slot.rotation.y, yaw, 1e-3f);
    EXPECT_FLOAT_EQ(slot.rotation.z, 0.0f);
}

// The four rings add up to 68 + 60 + 52 + 44 = 224 droids, so they begin at droids 0, 68, 128 and
// 180. Each ring is 3.25 closer in than the one before. The cases take the first droid of each
// ring and some others, among them droid 223, which is slot 43 of the last ring.
TEST(FormationSet, RingsStartEachRingOnItsOwnRadiusWithTheYawRestarted) {
    // Ring k has 68, 60, 52, 44 slots; the polar angle carries on, the yaw restarts at 540.
    struct Case {
        int droid;
        float radius;
        float polarDegrees;
        float yaw;
    };
    const float s0 = 360.0f / 68, s1 = 360.0f / 60, s3 = 360.0f / 44;
    const Case cases[] = {
        {0, 42.0f, 0.0f, 540.0f},
        {1, 42.0f, s0, 540.0f - s0},
        {67, 42.0f, 67 * s0, 540.0f - 67 * s0},
        {68, 38.75f, 360.0f, 540.0f},
        {69, 38.75f, 360.0f + s1, 540.0f - s1},
        {128, 35.5f, 720.0f, 540.0f},
        {180, 32.25f, 1080.0f, 540.0f},
        {223, 32.25f, 1080.0f + 43 * s3, 540.0f - 43 * s3},
    };
    FormationSet set;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.droid);
        const float a = c.polarDegrees * std::numbers::pi_v<float> / 180.0f;
        expectSlot(set.slot(FormationSet::Rings, c.droid), {c.radius * std::sin(a), 3.5f, c.radius * std::cos(a)}, c.yaw);
    }
    expectSlot(set.slot(FormationSet::Rings, 0), {0.0f, 3.5f, 42.0f}, 540.0f);
}

// Droids fill a row of 28 along x before the next row starts along z. Droid 29 is column 1 of row
// 1, so in the centred grid it stands at -56 + 4 = -52 and -12 + 4 = -8. Droid 223 is column 27 of
// row 7.
TEST(FormationSet, GridsAreTwentyEightByEightFourUnitsApartFacingNinetyDegrees) {
    struct Case {
        FormationSet::Formation formation;
        int droid;
        Vec3 position;
    };
    const Case cases[] = {
        {FormationSet::SideGrid, 0, {56, 3.5f, -12}},       {FormationSet::SideGrid, 27, {164, 3.5f, -12}},
        {FormationSet::SideGrid, 28, {56, 3.5f, -8}},       {FormationSet::SideGrid, 223, {164, 3.5f, 16}},
        {FormationSet::CentredGrid, 0, {-56, 3.5f, -12}},   {FormationSet::CentredGrid, 29, {-52, 3.5f, -8}},
        {FormationSet::CentredGrid, 223, {52, 3.5f, 16}},
    };
    FormationSet set;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.droid);
        expectSlot(set.slot(c.formation, c.droid), c.position, 90.0f);
    }
}

TEST(FormationSet, MorphMovesEveryComponentLinearly) {
    FormationSet set;
    // Formation 0 is the side grid and 2 the rings. The remainder of 1.5 durations is 0.5, so the
    // droids are half-way.
    set.morph(0, 2, std::fmod(1.5f, 1.0f));
    for (int droid : {0, 100, 223}) {
        SCOPED_TRACE(droid);
        const FormationSet::Slot& a = set.slot(FormationSet::SideGrid, droid);
        const FormationSet::Slot& b = set.slot(FormationSet::Rings, droid);
        const FormationSet::Slot& now = set.current(droid);
        EXPECT_FLOAT_EQ(now.position.x, a.position.x + (b.position.x - a.position.x) * 0.5f);
        EXPECT_FLOAT_EQ(now.position.z, a.position.z + (b.position.z - a.position.z) * 0.5f);
        EXPECT_FLOAT_EQ(now.rotation.y, a.rotation.y + (b.rotation.y - a.rotation.y) * 0.5f);
    }
    // Droid 0 half-way from (56, -12) facing 90 to (0, 42) facing 540.
    expectSlot(set.current(0), {28.0f, 3.5f, 15.0f}, 315.0f);

    set.morph(0, 2, std::fmod(2.0f, 1.0f));  // a whole duration: exactly on "from"
    expectSlot(set.current(0), {56.0f, 3.5f, -12.0f}, 90.0f);
}

// Fractions are dropped and the result is held between 0 and 2. Values with no usable number are
// covered too: not-a-number gives 0 and infinity gives 2.
TEST(FormationSet, TrackValuesRoundDownToClampedFormationNumbers) {
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.99f, 0}, {1.0f, 1},   {2.5f, 2},
                                           {3.0f, 2},  {1e9f, 2},  {-0.5f, 0},  {-7.0f, 0},
                                           {std::numeric_limits<float>::quiet_NaN(), 0},
                                           {std::numeric_limits<float>::infinity(), 2}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(FormationSet::formationNumber(value), expected) << value;
    FormationSet set;
    // Morph limits its formation numbers itself: -3 counts as 0, and with a fraction of 0 the
    // droids stand exactly there.
    set.morph(-3, 9, 0.0f);
    expectSlot(set.current(5), set.slot(FormationSet::SideGrid, 5).position, 90.0f);
}

TEST(FormationSet, PhasesComeFromTheSeededRuntimeGenerator) {
    const std::vector<float> phases = FormationSet::seededPhases(1234);
    ASSERT_EQ(phases.size(), 224u);
    // Seeding again with the same number repeats the sequence, so the phases must be drawn one per
    // droid and in order. A draw of 32767 gives 360 degrees.
    std::srand(1234);
    for (float phase : phases) EXPECT_FLOAT_EQ(phase, static_cast<float>(runtimeRand()) / 32767.0f * 360.0f);
    // The phase in degrees goes into the sine as it is, amplitude 0.5.
    EXPECT_FLOAT_EQ(FormationSet::bobOffset(1.0f, 0.5f), 0.5f * std::sin(1.5f));
    // The sine takes 90 as radians, so the offset is about 0.447 and not the full 0.5 that 90
    // degrees would give.
    EXPECT_FLOAT_EQ(FormationSet::bobOffset(90.0f, 0.0f), 0.5f * std::sin(90.0f));
}

}  // namespace
