// The crowd's intensity map as CrowdVUEffect writes it: the byte patterns in
// its own map, the analyser and table passes in "crowd_buffer", the 50 ms
// refresh and the face culling it leaves.
#include "crowd/CrowdVUEffect.h"

#include "../support/CaptureLog.h"
#include "../support/FixedSpectrumTimer.h"
#include "crowd/CrowdShader.h"
#include "EffectHarness.h"

#include "core/GLError.h"
#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "resources/FrameBufferObject.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace {

// The fixture sizes both the crowd's map and "crowd_buffer" with these, so a map read back is 256
// * 24 * 4 = 24576 bytes, whichever texture holds it.
constexpr int columns = 256;
constexpr int rows = 24;

// The texels of a texture, RGBA, row 0 first.
std::vector<uint8_t> texels(const Texture& texture) {
    // glGetTexImage writes the whole image with no bound of its own, so the buffer must have room
    // for four bytes per texel. RGBA rows are multiples of four bytes, so the default pack
    // alignment adds no padding and row * width * 4 finds a row.
    std::vector<uint8_t> bytes(static_cast<size_t>(texture.getWidth()) * texture.getHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, texture.getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

class CrowdVUDraw : public EffectHarness {
protected:
    // The base comes first because the sprite texture needs a GL context. The cache is made
    // current before any effect exists, since an effect looks up its crowd while it is being made.
    void SetUp() override {
        EffectHarness::SetUp();
        VKNDemosys::timer = std::make_unique<FixedSpectrumTimer>();
        ShaderCache::setCurrent(&cache);
        sprite = std::make_unique<Texture>(1, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, std::vector<uint8_t>(4, 255).data());
        cache.add("crowd_shader_instance", new CrowdShader(nullptr, columns, rows, sprite.get(), sprite.get()));
    }
    // The cache is a member and dies with the fixture, so the process-wide pointer to it is
    // cleared first, then the timer. Otherwise the next test would start with a dangling pointer.
    void TearDown() override {
        ShaderCache::setCurrent(nullptr);
        VKNDemosys::timer.reset();
        EffectHarness::TearDown();
    }

    // Call this before makeVU: missing passes are noted when the effect is made. The table texture
    // is plain white, so its pass has the same source colour wherever it samples.
    void addPasses() {
        addFBO("crowd_buffer", columns, rows);
        addProductionShader("crowd_vu", {"crowd_vu"});
        addProductionShader("tablefx", {"tablefx"});
        addTexture("tabletex", 4, 4, std::vector<RGBA>(4 * 4, white));
    }

    // An instance with these tracks (keys by row, 20 rows a second).
    CrowdVUEffect& makeVU(const Keys& keys) { return makeEffect<CrowdVUEffect>("crowd", "CrowdVUEffect", {}, keys); }

    // Searches the fixture's own cache, whichever cache is current. The result is dereferenced
    // unchecked, so the instance added in SetUp must still be there.
    CrowdShader& crowd() { return *dynamic_cast<CrowdShader*>(cache.find("crowd_shader_instance")); }
    // The cast holds as long as the timer is the one SetUp installed.
    FixedSpectrumTimer& clock() { return static_cast<FixedSpectrumTimer&>(*VKNDemosys::timer); }

    ShaderCache cache;
    std::unique_ptr<Texture> sprite;
};

TEST_F(CrowdVUDraw, TheMapRefreshesEveryFiftyMillisecondsOfDemoTime) {
    CrowdVUEffect& vu = makeVU({{"Type", {{0, 4.0f}}}});
    EXPECT_EQ(vu.getDeclaredTracks(), (std::vector<std::string>{"Type", "fxparam1", "fxparam2"}));
    EXPECT_EQ(crowd().getIntensityMap(), vu.getOwnMap());
    // Frames 20 ms apart refresh at 60, 120 and 180 ms: the scan line moved three rows.
    for (int32_t time = 0; time <= 200; time += 20) vu.draw(time, 20);
    const std::vector<uint8_t> map = texels(*vu.getOwnMap());
    const int rowBytes = columns * 4;
    // The first refresh lights row 0, so the third one lights row 2.
    EXPECT_EQ(std::count(map.begin() + 2 * rowBytes, map.begin() + 3 * rowBytes, 255), rowBytes);
    EXPECT_EQ(map[5 * rowBytes + 2], 255);  // the lit byte of every row
    EXPECT_EQ(map[5 * rowBytes + 3], 0);
    // 1024 bytes of the scan line, which include that row's own lit byte, plus one byte in each of
    // the 23 other rows: 1047. Rows lit by earlier refreshes must therefore have been darkened
    // again.
    EXPECT_EQ(std::count(map.begin(), map.end(), 255), rowBytes + rows - 1);
    EXPECT_TRUE(checkGLError("CrowdVUEffect refresh"));
}

// The scan line's row in the own map: the one row whose bytes are all lit.
int scanRow(const CrowdVUEffect& vu) {
    // Reads the texture back, not the effect's state, and gives -1 if no row is full. It suits
    // pattern 4; a map lit all over would answer row 0.
    const std::vector<uint8_t> map = texels(*vu.getOwnMap());
    const int rowBytes = columns * 4;
    for (int row = 0; row < rows; ++row)
        if (std::count(map.begin() + row * rowBytes, map.begin() + (row + 1) * rowBytes, 255) == rowBytes) return row;
    return -1;
}

TEST_F(CrowdVUDraw, ASeekBackFreezesTheMapUnlessTheSeekIsFollowed) {
    CrowdVUEffect& vu = makeVU({{"Type", {{0, 4.0f}}}});
    // The first refresh, at a late time, so the times that follow lie before it. The scan row
    // counts refreshes and does not depend on the time, hence row 0.
    vu.draw(120000, 20);
    ASSERT_EQ(scanRow(vu), 0);
    vu.draw(100, 20);
    vu.draw(5000, 20);
    EXPECT_EQ(scanRow(vu), 0) << "frozen until the time passes the last refresh again";
    vu.followSeek();
    vu.draw(5020, 20);
    EXPECT_EQ(scanRow(vu), 1) << "a followed seek refreshes at once";
    // 20 ms after the refresh at 5020 is too soon; 5080 is 60 ms after it and moves the line to
    // row 2.
    vu.draw(5040, 20);
    EXPECT_EQ(scanRow(vu), 1) << "then every 50 ms again";
    vu.draw(5080, 20);
    EXPECT_EQ(scanRow(vu), 2);
}

TEST_F(CrowdVUDraw, BytePatternsFillTheOwnMap) {
    // Expected counts by pattern: 4 gives 1024 + 23 = 1047 and 5 gives all 24576. 5.99 still
    // counts as 5, so the fraction is dropped and the value is not rounded to 6.
    struct Case {
        float type;
        long lit;  // bytes at 255, -1: some but not all
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Values no pattern has (not a number, infinite, huge) draw nothing.
    const Case cases[] = {{1, -1},
                          {4, columns * 4 + rows - 1},
                          {5, columns * rows * 4},
                          {5.99f, columns * rows * 4},
                          {0, 0},
                          {6, 0},
                          {7, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {infinity, 0},
                          {-infinity, 0},
                          {1e30f, 0},
                          {-1e30f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CrowdVUEffect& vu = makeVU({{"Type", {{0, c.type}}}});
        // 60 ms is past the first 50 ms interval, so this single draw refreshes the new effect's
        // map.
        vu.draw(60, 20);
        const std::vector<uint8_t> map = texels(*vu.getOwnMap());
        const long lit = std::count(map.begin(), map.end(), 255);
        // Pattern 1 has no fixed count, so it is held between bounds: at least one lit byte and
        // fewer than 24576 / 10 = 2457.
        if (c.lit < 0) {
            EXPECT_GT(lit, 0);
            EXPECT_LT(lit, static_cast<long>(map.size()) / 10);
        } else {
            EXPECT_EQ(lit, c.lit);
        }
    }
}

TEST_F(CrowdVUDraw, TheAnalyserDrawsMirroredBarsIntoTheCrowdBuffer) {
    addPasses();
    CrowdVUEffect& vu = makeVU({{"Type", {{0, 2.0f}}}});
    // Loud once, then bin b at b / 64 of its peak: bar heights b / 2 of 32.
    clock().spectrum.assign(64, 1.0f);
    CaptureLog captured;
    vu.draw(60, 20);
    for (int b = 0; b < 64; ++b) clock().spectrum[b] = b / 64.0f;
    // 60 ms after the first draw, so the new spectrum is taken up, measured against the peaks of
    // 1.0 which the first draw left.
    vu.draw(120, 20);
    EXPECT_EQ(captured.take(), "");  // every uniform is there
    FrameBufferObject& buffer = *fbos.getFBO("crowd_buffer");
    EXPECT_EQ(crowd().getIntensityMap(), buffer.getTexture());
    const std::vector<uint8_t> map = texels(*buffer.getTexture());
    // Four map columns per analyser pixel; a row is lit when its centre lies below the
    // bar's height in whole sixteenths, value / 2 of them.
    for (int column = 0; column < columns; column += 8) {
        const int x = column / 4;
        // The bins run inwards on the left and outwards on the right: x = 0 shows bin 63, x = 30
        // bin 3, x = 32 bin 1 and x = 62 bin 61.
        const int bin = x < 32 ? 63 - 2 * x : 2 * (x - 32) + 1;
        // Both divisions drop the remainder: bin 63 has value 31 and so 15 steps.
        const int steps = (bin / 2) / 2;  // whole sixteenths: 16 for a value of 32
        for (int row = 0; row < rows; ++row) {
            // The 0.01 counts a centre on the edge as outside. Row 1 has its centre at 1.5 / 24 *
            // 16 = 1.0, so one step lights row 0 alone; 15 steps light rows 0 to 21.
            const bool below = (row + 0.5) / rows * 16.0 + 0.01 < steps;
            EXPECT_EQ(map[(row * columns + column) * 4], below ? 255 : 0)
                << "column " << column << " row " << row;
        }
    }
    // The draw must pop each framebuffer it pushed, or later drawing would land in the crowd
    // buffer.
    EXPECT_EQ(FrameBufferObject::stackDepth(), 0);
    EXPECT_TRUE(checkGLError("CrowdVUEffect analyser"));
}

TEST_F(CrowdVUDraw, TheTableEffectRendersTheTableTextureIntoTheCrowdBuffer) {
    addPasses();
    CrowdVUEffect& vu = makeVU({{"Type", {{0, 3.0f}}}, {"fxparam1", {{0, 0.2f}}}});
    CaptureLog captured;
    vu.draw(60, 20);
    EXPECT_EQ(captured.take(), "");
    FrameBufferObject& buffer = *fbos.getFBO("crowd_buffer");
    EXPECT_EQ(crowd().getIntensityMap(), buffer.getTexture());
    const std::vector<uint8_t> map = texels(*buffer.getTexture());
    // Every byte counts, alpha included, so the pass has to cover the whole buffer with opaque
    // white.
    EXPECT_EQ(std::count(map.begin(), map.end(), 255), static_cast<long>(map.size()));
    // A byte pattern shows the effect's own map again.
    vu.getTrack("Type")->addKeyframe({4, 5.0f, Hold});
    // 200 ms is row 4 at 20 rows a second, where the new key takes over, and 140 ms after the last
    // refresh, so the pattern is switched in this draw.
    vu.draw(200, 20);
    EXPECT_EQ(crowd().getIntensityMap(), vu.getOwnMap());
    EXPECT_TRUE(checkGLError("CrowdVUEffect table"));
}

TEST_F(CrowdVUDraw, CullingIsOnAfterARefreshAndOffBetweenRefreshes) {
    CrowdVUEffect& vu = makeVU({{"Type", {{0, 5.0f}}}});
    // Switched on beforehand, so finding it off after a draw without a refresh shows that the draw
    // itself turned it off.
    glEnable(GL_CULL_FACE);
    vu.draw(20, 20);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    vu.draw(60, 20);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(CrowdVUDraw, MissingPassesSkipOnlyTheirPatternsAndAMissingCrowdDrawsNothing) {
    CaptureLog captured;
    CrowdVUEffect& vu = makeVU({{"Type", {{0, 2.0f}}}});
    EXPECT_EQ(captured.take(),
              "crowd (CrowdVUEffect): framebuffer object 'crowd_buffer' not found, that part is skipped\n"
              "crowd (CrowdVUEffect): shader program 'crowd_vu' not found, that part is skipped\n"
              "crowd (CrowdVUEffect): shader program 'tablefx' not found, that part is skipped\n"
              "crowd (CrowdVUEffect): texture 'tabletex' not found, that part is skipped\n");
    // What is missing was reported when the effect was made; drawing stays silent and leaves the
    // crowd on the effect's own map.
    vu.draw(60, 20);
    EXPECT_EQ(captured.take(), "");
    EXPECT_EQ(crowd().getIntensityMap(), vu.getOwnMap());

    ShaderCache empty;
    ShaderCache::setCurrent(&empty);
    CrowdVUEffect& alone = makeVU({{"Type", {{0, 5.0f}}}});
    const std::string log = captured.take();
    // Finding the text at position 0 checks that the log starts with this line; further reports
    // may follow it.
    EXPECT_EQ(log.rfind("crowd (CrowdVUEffect): shader instance 'crowd_shader_instance' not found, not drawn\n", 0),
              0u);
    glEnable(GL_CULL_FACE);
    alone.draw(60, 20);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // With no crowd there is no own map either, even after a draw at a time that would refresh.
    EXPECT_EQ(alone.getOwnMap(), nullptr);
    EXPECT_TRUE(checkGLError("CrowdVUEffect without crowd"));
}

}  // namespace
