#include "flags/CosineStepper.h"
#include "flags/FlagGrid.h"
#include "flags/FlagWaves.h"
#include "flags/PerlinNoise.h"

#include "render/PolygonMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>
#include <vector>

namespace {

// The hash written out in 64-bit arithmetic, wrapped to 32 bits by hand.
double referenceHash(int64_t k, int64_t p = 15731, int64_t q = 789221, int64_t r = 1376312589,
                     double s = 1073741824.0) {
    const int64_t mask = 0xffffffff;
    int64_t n = ((k << 13) ^ k) & mask;
    const int64_t inner = (n * n % (mask + 1) * p + q) & mask;
    const int64_t mixed = ((n * inner) % (mask + 1) + r) & 0x7fffffff;
    return 1.0 - static_cast<double>(mixed) / s;
}

}  // namespace

TEST(PerlinNoise, HashMatchesTheWrappedFormula) {
    const PerlinNoise noise(1.0f, 1.0f, 0.5f, 1);
    EXPECT_FLOAT_EQ(noise.hash(0), static_cast<float>(1.0 - 1376312589.0 / 1073741824.0));
    for (int32_t k : {1, 57, 58, 1000, 123456, -3}) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(noise.hash(k), static_cast<float>(referenceHash(static_cast<uint32_t>(k))));
    }
    PerlinNoise other(1.0f, 1.0f, 0.5f, 1);
    other.setHash(15431, 789021, 1376412589, 1073441728.0f);
    EXPECT_FLOAT_EQ(other.hash(5), static_cast<float>(referenceHash(5, 15431, 789021, 1376412589, 1073441728.0)));
    EXPECT_NE(other.hash(5), noise.hash(5));
}

TEST(PerlinNoise, Noise2BlendsTheFourCornersWithCosineWeights) {
    const PerlinNoise noise(1.0f, 1.0f, 0.5f, 1);
    // On the lattice: the corner itself; k = x + 57 y.
    EXPECT_FLOAT_EQ(noise.noise2(0.0f, 0.0f), noise.hash(0));
    EXPECT_FLOAT_EQ(noise.noise2(2.0f, 1.0f), noise.hash(59));
    // Half-way in x: the cosine weight is exactly one half.
    EXPECT_NEAR(noise.noise2(0.5f, 0.0f), (noise.hash(0) + noise.hash(1)) / 2.0f, 1e-6);
    // A quarter in y: weight (1 - cos(pi / 4)) / 2.
    const float wy = static_cast<float>((1.0 - std::cos(std::numbers::pi / 4.0)) / 2.0);
    EXPECT_NEAR(noise.noise2(0.0f, 0.25f), noise.hash(0) * (1.0f - wy) + noise.hash(57) * wy, 1e-6);
}

TEST(PerlinNoise, ValueSumsOctavesMapsToZeroOneAndClamps) {
    struct Case {
        const char* name;
        float amplitude, frequency, persistence;
        int octaves;
        float x, y;
    };
    const Case cases[] = {
        {"one octave at the origin", 1.0f, 1.0f, 0.5f, 1, 0.0f, 0.0f},
        {"two octaves, frequency doubles, weight halves", 0.9f, 0.5f, 0.5f, 2, 3.3f, 1.7f},
        {"three octaves", 1.0f, 0.025f, 0.33f, 3, 40.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PerlinNoise noise(c.amplitude, c.frequency, c.persistence, c.octaves);
        float sum = 0.0f, weight = c.amplitude, scale = c.frequency;
        for (int o = 0; o < c.octaves; ++o, weight *= c.persistence, scale *= 2.0f) {
            sum += weight * noise.noise2(scale * c.x, scale * c.y);
        }
        const float expected = std::fmin(std::fmax((sum + 1.0f) / 2.0f, 0.0f), c.amplitude);
        EXPECT_FLOAT_EQ(noise.value(c.x, c.y), expected);
    }
    // hash(0) is about -0.28: (hash + 1) / 2 about 0.36, inside 0..1.
    const PerlinNoise unit(1.0f, 1.0f, 1.0f, 1);
    EXPECT_FLOAT_EQ(unit.value(0.0f, 0.0f), (unit.hash(0) + 1.0f) / 2.0f);
    // With amplitude 0.2 the same point maps to (0.2 hash + 1) / 2, about
    // 0.47, above the default maximum (the amplitude): clamped to 0.2.
    const PerlinNoise small(0.2f, 1.0f, 1.0f, 1);
    EXPECT_FLOAT_EQ(small.value(0.0f, 0.0f), 0.2f);
}

TEST(PerlinNoise, SetRangeSetsTheClampAndTheAmplitude) {
    PerlinNoise noise(1.0f, 0.025f, 0.33f, 3);
    noise.setRange(-2.0f, 2.0f);
    EXPECT_EQ(noise.getMinimum(), -2.0f);
    EXPECT_EQ(noise.getMaximum(), 2.0f);
    EXPECT_EQ(noise.getAmplitude(), 4.0f);
    for (float x = 0.0f; x < 200.0f; x += 7.3f) {
        const float v = noise.value(x, x * 0.5f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 2.0f);
    }
}

TEST(CosineStepper, RisesAlongHalfACosineAndRestarts) {
    CosineStepper ramp;
    ramp.start(1.0f, 10.0f, 64);
    std::vector<float> values;
    for (int n = 0; n < 64; ++n) values.push_back(ramp.next());
    for (int n = 0; n < 64; ++n) {
        const double t = (1.0 - std::cos(n * std::numbers::pi / 64.0)) / 2.0;
        EXPECT_NEAR(values[n], 1.0 + 9.0 * t, 1e-5) << n;
    }
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[32], 5.5f);
    EXPECT_LT(values[63], 10.0f);
    ramp.start(1.0f, 10.0f, 64);
    EXPECT_FLOAT_EQ(ramp.next(), 1.0f);
}

class FlagCloth : public ::testing::Test {
protected:
    FlagCloth() : grid(1.0f, 0.5f, 64, 64) {
        grid.fill(mesh, FlagGrid::Picture::UpperLeft960x540);
        shape.resize(3 * static_cast<size_t>(mesh.getVertexCount()));
    }

    // The displacement of point (row, column) at a wave time, from its rest position.
    std::array<float, 3> push(float wave, int row, int column) {
        waves.displace(grid, wave, mesh.vertexData(), shape.data());
        const int v = 3 * grid.index(row, column);
        return {shape[v] - mesh.vertexData()[v], shape[v + 1] - mesh.vertexData()[v + 1],
                shape[v + 2] - mesh.vertexData()[v + 2]};
    }

    FlagGrid grid;
    PolygonMesh mesh;
    FlagWaves waves;
    std::vector<float> shape;
};

TEST_F(FlagCloth, GridRestsFlatWithThePoleOnTheRightAndQuadsRowByRow) {
    EXPECT_EQ(mesh.getVertexCount(), 64 * 64);
    EXPECT_EQ(mesh.getPolygonCount(), 63 * 63);
    const float* first = mesh.vertexData();
    EXPECT_FLOAT_EQ(first[0], -3.0f);
    EXPECT_FLOAT_EQ(first[1], -2.0f);
    EXPECT_FLOAT_EQ(first[2], -1.0f);
    const Vec3 topRight = grid.restPosition(63, 63);
    EXPECT_FLOAT_EQ(topRight.x, 6.0f * (-0.5f + 63.0f / 64.0f));
    EXPECT_FLOAT_EQ(topRight.y, 8.0f * (-0.25f + 63.0f * 0.5f / 64.0f));
    // Quad 64 is the first of the second row of cells: corners v, v+1, v+1+64, v+64 with v = 64.
    const int* quad = mesh.indexData() + 4 * 63;
    EXPECT_EQ(quad[0], 64);
    EXPECT_EQ(quad[1], 65);
    EXPECT_EQ(quad[2], 129);
    EXPECT_EQ(quad[3], 128);
    // The picture's corner: u 0..0.9375, v 0.4727..1.
    EXPECT_FLOAT_EQ(mesh.texCoordData()[0], 0.0f);
    EXPECT_FLOAT_EQ(mesh.texCoordData()[1], 0.4727f);
    PolygonMesh whole;
    grid.fill(whole, FlagGrid::Picture::Whole);
    const float* uv = whole.texCoordData() + 2 * grid.index(32, 16);
    EXPECT_FLOAT_EQ(uv[0], 0.25f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
}

TEST_F(FlagCloth, PointsArePushedByTheThreeFieldsDividedByTheColumnRamp) {
    const float wave = 3.5f;
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 0}, {10, 20}, {63, 63}, {40, 5}}) {
        SCOPED_TRACE(testing::Message() << row << "," << column);
        const float d = static_cast<float>(1.0 + 9.0 * (1.0 - std::cos(column * std::numbers::pi / 64.0)) / 2.0);
        const float e = static_cast<float>(column) + wave;
        const float f = static_cast<float>(row);
        const auto moved = push(wave, row, column);
        EXPECT_NEAR(moved[0], -12.0f * waves.noiseX().value(e, f) / d, 1e-4);
        EXPECT_NEAR(moved[1], -8.0f * (waves.noiseY().value(e, f) / d + 0.05f), 1e-4);
        EXPECT_NEAR(moved[2], -2.0f * waves.noiseZ().value(e, f) / d, 1e-4);
    }
}

// Column 0 at wave w + 63 samples the fields where the pole's column 63
// samples them at wave w, so the pushes compare directly: the free end's is
// the ramp's last value (about ten) times the pole's.
TEST_F(FlagCloth, FreeEndMovesTenTimesAsMuchAsThePoleColumn) {
    const double poleDivisor = 1.0 + 9.0 * (1.0 - std::cos(63.0 * std::numbers::pi / 64.0)) / 2.0;
    EXPECT_NEAR(poleDivisor, 10.0, 0.01);
    for (int row : {0, 31, 63}) {
        SCOPED_TRACE(row);
        const auto pole = push(2.0f, row, 63);
        const auto freeEnd = push(65.0f, row, 0);
        EXPECT_NEAR(freeEnd[0] / pole[0], poleDivisor, 1e-3);
        EXPECT_NEAR(freeEnd[2] / pole[2], poleDivisor, 1e-3);
        // Up-down carries a constant sag of 0.05 x 8 on top of the field.
        EXPECT_NEAR((freeEnd[1] + 0.4f) / (pole[1] + 0.4f), poleDivisor, 1e-3);
    }
}

TEST_F(FlagCloth, ShapeDependsOnlyOnTheWaveAndShiftsOneColumnPerUnit) {
    waves.displace(grid, 7.0f, mesh.vertexData(), shape.data());
    const std::vector<float> first = shape;
    waves.displace(grid, 1.0f, mesh.vertexData(), shape.data());
    waves.displace(grid, 7.0f, mesh.vertexData(), shape.data());
    EXPECT_EQ(shape, first);
    // Field values of column j at wave w + 1 are those of column j + 1 at wave w.
    const PerlinNoise& x = waves.noiseX();
    for (int j = 0; j < 63; ++j) EXPECT_FLOAT_EQ(x.value(j + 8.0f, 4.0f), x.value((j + 1) + 7.0f, 4.0f));
}

// Corners close together go through the hashed table, corners far apart
// straight through the hash; both give value() to the bit.
TEST(PerlinNoise, AGridOfValuesIsEveryValueExactly) {
    std::vector<float> cloth;
    for (int j = 0; j < 64; ++j) cloth.push_back(static_cast<float>(j) + 123.5f);
    std::vector<float> rows;
    for (int i = 0; i < 64; ++i) rows.push_back(static_cast<float>(i));
    const struct {
        const char* name;
        std::vector<float> xs, ys;
    } cases[] = {
        {"a cloth's columns and rows", cloth, rows},
        {"scattered", {0.0f, 3.25f, 17.5f, 64.0f, 333.3f}, {0.0f, 1.0f, 40.0f, 63.0f}},
    };
    PerlinNoise noise(1.0f, 0.025f, 0.33f, 3);
    noise.setRange(-2.0f, 2.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> grid(c.xs.size() * c.ys.size());
        noise.valueGrid(c.xs.data(), static_cast<int>(c.xs.size()), c.ys.data(), static_cast<int>(c.ys.size()),
                        grid.data());
        for (size_t r = 0; r < c.ys.size(); ++r) {
            for (size_t col = 0; col < c.xs.size(); ++col) {
                ASSERT_EQ(grid[r * c.xs.size() + col], noise.value(c.xs[col], c.ys[r])) << r << "," << col;
            }
        }
    }
}

// A wave track can hold anything: coordinates that are not numbers, infinite
// or beyond the 32-bit lattice read the lattice at 0, and coordinates near
// its ends wrap the hash's index instead of overflowing.
TEST(PerlinNoise, WildCoordinatesGiveValuesInTheRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    PerlinNoise noise(1.0f, 1.0f, 0.5f, 3);
    noise.setRange(-2.0f, 2.0f);
    for (const float wild : {nan, infinity, -infinity, 1e30f, -1e30f, 3e9f}) {
        SCOPED_TRACE(wild);
        EXPECT_EQ(noise.value(wild, 3.0f), noise.value(0.0f, 3.0f));
        EXPECT_EQ(noise.value(3.0f, wild), noise.value(3.0f, 0.0f));
    }
    const std::vector<float> edges = {2147483520.0f, -2147483520.0f, 1e9f, -1e9f, 0.5f};
    std::vector<float> grid(edges.size() * edges.size());
    noise.valueGrid(edges.data(), static_cast<int>(edges.size()), edges.data(), static_cast<int>(edges.size()),
                    grid.data());
    for (size_t r = 0; r < edges.size(); ++r) {
        for (size_t c = 0; c < edges.size(); ++c) {
            const float value = noise.value(edges[c], edges[r]);
            EXPECT_TRUE(value >= -2.0f && value <= 2.0f) << value;
            EXPECT_EQ(grid[r * edges.size() + c], value) << r << "," << c;
        }
    }
}

TEST_F(FlagCloth, AWildWaveLeavesTheClothWhereItCanBeDrawn) {
    for (const float wave : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f}) {
        SCOPED_TRACE(wave);
        waves.displace(grid, wave, mesh.vertexData(), shape.data());
        for (float coordinate : shape) ASSERT_TRUE(std::isfinite(coordinate));
    }
}
