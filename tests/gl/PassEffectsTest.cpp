// The production's full-screen passes, blends and fades with their own
// shader programs: known pictures in framebuffer objects go through each
// pass and come out at chosen pixels; every pass leaves the GL state its
// class promises.
#include "EffectHarness.h"
#include "core/GLError.h"
#include "core/VKNDemosys.h"
#include "passes/BlendEffect.h"
#include "passes/CameraLensEffect.h"
#include "passes/CrossfadeEffect.h"
#include "passes/DistortEffect.h"
#include "passes/FadeEffect.h"
#include "passes/LaplacianEffect.h"
#include "passes/LensEffect.h"
#include "passes/OverlayEffect.h"
#include "passes/PixelateEffect.h"
#include "time/Timer.h"
#include "time/TrackInterpolate.h"

#include "../support/CaptureLog.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The passes draw on the screen here: its record covers the whole window,
// so unbinding the last target restores all of it with the record's
// perspective projection.
class PassTest : public EffectHarness {
protected:
    // A place in the window and the colour due there. It is compared through near and not for
    // equality, since a weight of one half may come out as 127 or 128.
    struct Probe {
        int x, y;
        RGBA colour;
    };

    void SetUp() override {
        EffectHarness::SetUp();
        // Set after the harness has run, so that its SetUp cannot overwrite these values.
        screen.viewportY = 0;
        screen.viewportWidth = size;
        screen.viewportHeight = size;
    }

    static void expectProbes(const std::vector<Probe>& probes) {
        for (const Probe& probe : probes) {
            const RGBA seen = GLTestContext::pixel(probe.x, probe.y);
            // The channels are cast to int because a stream prints a byte as a character.
            EXPECT_TRUE(near(seen, probe.colour)) << "at " << probe.x << ", " << probe.y << ": " << int(seen[0])
                                                  << " " << int(seen[1]) << " " << int(seen[2]);
        }
    }
};

class PassDraw : public PassTest {};

TEST_F(PassDraw, CrossfadeWeighsTheTwoPictures) {
    // A weight without keys reads 0, so the quarter case shows red alone: 0.25 * 255 is about 64,
    // with nothing of the second picture.
    struct Case {
        const char* name;
        Keys keys;
        RGBA expected;
    };
    const Case cases[] = {
        {"first only", constant({{"factor1", 1.0f}, {"factor2", 0.0f}}), red},
        {"second only", constant({{"factor1", 0.0f}, {"factor2", 1.0f}}), blue},
        {"halfway", constant({{"factor1", 0.5f}, {"factor2", 0.5f}}), {128, 0, 128, 255}},
        {"a quarter of the first", constant({{"factor1", 0.25f}}), {64, 0, 0, 255}},
        {"no keys: both weights 0", {}, black},
    };
    addProductionShader("crossfade", {"crossfade"});
    paint(*addFBO("one", size, size), red);
    paint(*addFBO("two", size, size), blue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a cleared window, so that a pass that draws nothing cannot pass on
        // the picture of the case before.
        glClear(GL_COLOR_BUFFER_BIT);
        makeEffect<CrossfadeEffect>("pass", "CrossfadeEffect",
                                    {{"buffer1", "one"}, {"buffer2", "two"}, {"shader", "crossfade"}}, c.keys)
            .draw(0, 20);
        // Two opposite corners and the middle: the rectangle has to fill the window, not just
        // cover its centre.
        expectProbes({{2, 2, c.expected}, {128, 128, c.expected}, {253, 253, c.expected}});
    }
}

TEST_F(PassDraw, BlendDrawsOnlyAfterSetBuffersFoundBothTargets) {
    addProductionShader("blend", {"blend"});
    FrameBufferObject* source = addFBO("source", size, size);
    FrameBufferObject* destination = addFBO("destination", size, size);
    paint(*source, red);
    paint(*destination, blue);
    BlendEffect& blend = makeEffect<BlendEffect>("pass", "BlendEffect", {{"opacity", "0.25"}, {"shader", "blend"}});
    // Neither input holds any green, so a pixel of this colour shows that the pass drew nothing
    // over it.
    const RGBA cleared{0, 64, 0, 255};
    // Calls the method if one is named, clears the window to green and draws once. The text it
    // returns holds what the call and the draw logged together, so an empty string means that both
    // were silent.
    auto drawOver = [&](const std::string& method, const std::string& first, const std::string& second) {
        ParameterGroup arguments;
        // The first buffer travels as p2 and the second as p3.
        arguments.set("p2", first);
        arguments.set("p3", second);
        CaptureLog log;
        if (!method.empty()) blend.callMethod(method, arguments);
        glClearColor(0.0f, 0.25f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        blend.draw(0, 20);
        return log.text();
    };
    // The opacity of 0.25 weighs the first buffer: 0.25 * 255 = 64 of red, which leaves 0.75 * 255
    // = 191 of blue.
    const RGBA mixed{64, 0, 191, 255};

    EXPECT_EQ(drawOver("", "", ""), "");  // no setBuffers yet
    expectProbes({{128, 128, cleared}});
    // One missing target is enough to keep the pass off, although the other one was found.
    EXPECT_EQ(drawOver("setBuffers", "source", "nowhere"), "Failed to locate vbo\n");
    expectProbes({{128, 128, cleared}});
    EXPECT_EQ(drawOver("setBuffers", "source", "destination"), "");
    expectProbes({{2, 2, mixed}, {128, 128, mixed}, {253, 253, mixed}});
    // Its rectangle is wound clockwise: culling left on by an earlier effect must not hide it.
    glEnable(GL_CULL_FACE);
    EXPECT_EQ(drawOver("", "", ""), "");
    // The pass has to put culling back as it found it, and not merely switch it off for its
    // rectangle.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    glDisable(GL_CULL_FACE);
    expectProbes({{128, 128, mixed}});
    // Once the pass has read its inputs, both are expected to be marked for clearing.
    EXPECT_TRUE(source->needsClear());
    EXPECT_TRUE(destination->needsClear());
    EXPECT_EQ(drawOver("fade", "x", "y"), "");  // other methods are ignored
    expectProbes({{128, 128, mixed}});
    // A failed call after a successful one turns the pass off again; it does not go on drawing
    // with the buffers it had.
    EXPECT_EQ(drawOver("setBuffers", "nowhere", "destination"), "Failed to locate vbo\n");
    expectProbes({{128, 128, cleared}});

    blend.init();  // a new init starts disabled
    EXPECT_EQ(drawOver("", "", ""), "");
    expectProbes({{128, 128, cleared}});
}

// The production's distortion keeps each input's dominant colour, which
// tells the inputs apart.
TEST_F(PassDraw, DistortReadsTheTargetThatSourcePicks) {
    struct Case {
        float source;
        RGBA expected;
    };
    // The values lie close to the steps on purpose: 1.5 still reads offscreen while 1.6 reads
    // offscreen2, and 2.5 and 4.5 go back to offscreen, as do values below and above the range.
    const Case cases[] = {{0.0f, red},  {1.5f, red},   {1.6f, green}, {2.0f, green}, {2.5f, red},
                          {3.0f, blue}, {4.0f, white}, {4.5f, red},   {-2.0f, red},  {7.0f, red}};
    addProductionShader("distort", {"distort"});
    addTexture("stripes", 1, 2, {black, white});
    addTexture("noise", 2, 1, {black, white});
    const char* names[] = {"offscreen", "offscreen2", "offscreen3", "offscreen4"};
    const RGBA colours[] = {red, green, blue, white};
    for (int i = 0; i < 4; ++i) paint(*addFBO(names[i], size, size), colours[i]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The marks are taken away before each case, because the last check asks whether this draw
        // has set the one on offscreen.
        for (const char* name : names) fbos.get(name)->setNeedsClear(false);
        glClear(GL_COLOR_BUFFER_BIT);
        makeEffect<DistortEffect>("pass", "DistortEffect",
                                  {{"distort", "distort"}, {"hstripes", "stripes"}, {"noise", "noise"}},
                                  constant({{"source", c.source}}))
            .draw(0, 20);
        const RGBA seen = pixel(128, 128);
        // The distortion changes the exact values, so only the side of 128 counts. That is enough
        // to tell the inputs apart: red has just the first channel above it, white all three.
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(seen[channel] > 128, c.expected[channel] > 128) << "channel " << channel;
        }
        // offscreen is marked exactly when inputIndex gives 0 for the source, so an input that was
        // not read keeps its picture.
        EXPECT_EQ(DistortEffect::inputIndex(c.source) == 0, fbos.get("offscreen")->needsClear());
    }
}

// A white square on black: its outline turns red, its inside and the ground
// stay black. Drawn on the screen, where unbinding the temporary target
// restores the screen's projection between the two passes.
TEST_F(PassDraw, LaplacianDrawsTheEdgesInRed) {
    addProductionShader("laplacian", {"laplacian"});
    addProductionShader("dilate", {"dilate"});
    // The rectangle is given as corner and size, so the white covers 64 to 191 in both directions,
    // and the edges are probed at those two numbers.
    paint(*addFBO("picture", size, size), black, {{64, 64, 128, 128, white}});
    FrameBufferObject* temporary = addFBO("scratch", size, size);
    makeEffect<LaplacianEffect>("pass", "LaplacianEffect", {{"source_buffer", "picture"}, {"tmp_buffer", "scratch"}})
        .draw(0, 20);
    for (const Probe& edge : std::vector<Probe>{{64, 128, red}, {191, 128, red}, {128, 64, red}, {128, 191, red}}) {
        // Filtered reads may dim the outline, so red only has to exceed 100, while green and blue
        // have to be exactly 0.
        const RGBA seen = pixel(edge.x, edge.y);
        EXPECT_GT(seen[0], 100) << "edge at " << edge.x << ", " << edge.y;
        EXPECT_EQ(seen[1], 0);
        EXPECT_EQ(seen[2], 0);
    }
    expectProbes({{128, 128, black}, {20, 128, black}, {128, 236, black}});
    EXPECT_TRUE(temporary->needsClear());
    // The scratch target was bound for the first pass; a depth of 0 shows that it has been unbound
    // again.
    EXPECT_EQ(FrameBufferObject::stackDepth(), 0);
}

// At 600 texels one step of 1/1024 lands in the next texel: the passes read
// whole texels then, and each target keeps its own filter afterwards.
TEST_F(PassDraw, LaplacianReadsLargePicturesTexelByTexel) {
    addProductionShader("laplacian", {"laplacian"});
    addProductionShader("dilate", {"dilate"});
    constexpr int side = 600;
    // The pool owns the target through the unique_ptr; the pointer handed back is only borrowed
    // and must not be deleted.
    auto addLarge = [&](const std::string& name) {
        fbos.add(name, std::make_unique<FrameBufferObject>(side, side, false, false));
        return fbos.get(name);
    };
    FrameBufferObject* picture = addLarge("picture");
    FrameBufferObject* temporary = addLarge("scratch");
    FrameBufferObject* output = addLarge("output");
    paint(*picture, black, {{150, 150, 300, 300, white}});
    LaplacianEffect& scanner =
        makeEffect<LaplacianEffect>("pass", "LaplacianEffect",
                                    {{"source_buffer", "picture"}, {"tmp_buffer", "scratch"}});
    // The result goes into a target with the same 600 texels a side, so each output texel answers
    // to one picture texel and columns can be checked one by one.
    output->bind();
    output->clear();
    scanner.draw(0, 20);
    std::vector<uint8_t> pixels(side * side * 4);
    // This has to happen while output is still bound. A row takes 600 * 4 = 2400 bytes, a multiple
    // of GL's default pack alignment of 4, so the rows follow each other without padding.
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    output->unbind();
    // Hides the colour red inside this test and gives the red byte of a pixel instead. Row 0 is
    // the bottom one, as glReadPixels delivers it.
    const auto red = [&](int x, int y) { return pixels[static_cast<size_t>((y * side + x) * 4)]; };
    // Unfiltered, the outline's two texels and the dilation's one on each
    // side are all full red (filtered reads fade the outer ones), and no more.
    for (int x : {148, 149, 150, 151, 448, 449, 450, 451}) EXPECT_EQ(red(x, 300), 255) << "column " << x;
    // The white starts at column 150, so its outline takes 149 and 150 and the dilation adds 148
    // and 151. On the right the white ends at 449, which gives 448 to 451 in the same way. These
    // four columns are the first ones beyond.
    for (int x : {147, 152, 447, 452}) EXPECT_EQ(red(x, 300), 0) << "column " << x;
    EXPECT_EQ(red(300, 300), 0) << "inside";
    EXPECT_EQ(red(20, 300), 0) << "outside";
    // Reading whole texels needs another filter for a while; a filter that stayed changed would
    // alter every later use of these targets.
    EXPECT_EQ(picture->getTexture()->getFilter(), static_cast<GLenum>(GL_LINEAR));
    EXPECT_EQ(temporary->getTexture()->getFilter(), static_cast<GLenum>(GL_LINEAR));
}

// A 16-pixel white square in the middle: unwarped it stays that size; with
// depth x multiplier / divider = 0.5 the middle of the picture is magnified.
TEST_F(PassDraw, LensMagnifiesTheMiddleByItsTracks) {
    struct Case {
        const char* name;
        Keys keys;
        RGBA atSide;
    };
    // Without keys all three tracks read 0, so the middle case would be 0 / 0 if the divider were
    // used as it is. The warped case works out as 0.25 * 4 / 2 = 0.5.
    const Case cases[] = {
        {"no warp", constant({{"depth", 0.0f}, {"multiplier", 1.0f}, {"divider", 1.0f}}), black},
        {"no keys: divider 0 does not divide by zero", {}, black},
        {"warped", constant({{"depth", 0.25f}, {"multiplier", 4.0f}, {"divider", 2.0f}}), white},
    };
    addProductionShader("lens", {"lens"});
    paint(*addFBO("picture", size, size), black, {{120, 120, 16, 16, white}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        makeEffect<LensEffect>("pass", "LensEffect", {{"source_buffer", "picture"}}, c.keys).draw(0, 20);
        // The raster dims lines by up to 30 %.
        EXPECT_GT(pixel(128, 128)[0], 170);
        // The square ends at column 135, so column 141 turns white only if the middle has grown. A
        // white line dimmed by 30 % still has 0.7 * 255 = 178, which is above the limit of 170.
        EXPECT_EQ(pixel(141, 128)[0] > 170, c.atSide == white);
        expectProbes({{10, 10, black}});
    }
}

// A white square from 8 to 55 on black; each block takes its middle's colour.
TEST_F(PassDraw, PixelateMakesBlocksOfTheColourAtTheirMiddle) {
    struct Case {
        float pixels;
        std::vector<Probe> probes;
    };
    // The value counts the blocks along a side. With 4 they are 64 pixels wide, and the first
    // middle, 32, lies in the white while the next, 96, does not. With 8 they are 32 wide: the
    // middles 16 and 48 are white and 80 is black. With 0 the single middle is 128, which is
    // black.
    const Case cases[] = {
        {4.0f, {{2, 2, white}, {62, 62, white}, {66, 2, black}, {2, 66, black}}},
        {8.0f, {{2, 2, white}, {33, 33, white}, {62, 62, white}, {66, 2, black}}},
        {0.0f, {{2, 2, black}, {30, 30, black}}},  // one block: the middle of the picture
    };
    addProductionShader("pixelate", {"pixelate"});
    paint(*addFBO("picture", size, size), black, {{8, 8, 48, 48, white}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        glClear(GL_COLOR_BUFFER_BIT);
        makeEffect<PixelateEffect>("pass", "PixelateEffect", {{"pixelate", "pixelate"}, {"source", "picture"}},
                                   constant({{"pixel_size", c.pixels}}))
            .draw(0, 20);
        expectProbes(c.probes);
    }
}

// A 32 x 32 texture whose picture part (s up to 0.9375, t from 0.4727) is
// red, with a blue right edge and a green bottom outside it: only red shows.
TEST_F(PassDraw, OverlayShowsThePicturePartOfItsTexture) {
    struct Case {
        const char* alphablend;
        RGBA expected;
    };
    // The text NULL counts as switched on, just like true, while both false and 0 switch blending
    // off. Blended, half of the red lies over half of the window's blue.
    const Case cases[] = {{"NULL", {128, 0, 127, 255}}, {"true", {128, 0, 127, 255}}, {"false", red}, {"0", red}};
    std::vector<RGBA> texels;
    // The borders follow from the texel numbers: rows 0 to 14 end at t = 15 / 32 = 0.469, just
    // below the picture, and column 30 starts at s = 30 / 32 = 0.9375, where the picture ends.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) texels.push_back(y < 15 ? green : x >= 30 ? blue : red);
    }
    addTexture("frame", 32, 32, texels);
    addProductionShader("overlay", {"overlay"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphablend);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        makeEffect<OverlayEffect>("pass", "OverlayEffect",
                                  {{"shader", "overlay"}, {"texture", "frame"}, {"alphablend", c.alphablend}},
                                  constant({{"alpha", 0.5f}}))
            .draw(0, 20);
        expectProbes({{1, 1, c.expected}, {254, 1, c.expected}, {1, 254, c.expected}, {254, 254, c.expected}});
    }
}

// A clock whose mean spectrum holds bin / 256 in each bin.
class RampSpectrumClock : public Timer {
public:
    RampSpectrumClock() : Timer(20) {}
    // Notes the kind on each call, so the test can see whether the effect asked at all, how often
    // and for what. The ramp gives each bin its own value, so a sum over the wrong bins comes out
    // as a different grey.
    void getSpectrum(int kind, int count, float* out) override {
        kinds.push_back(kind);
        for (int i = 0; i < count; ++i) out[i] = static_cast<float>(i) / 256.0f;
    }
    // Grows with each call until the test clears it before the next case.
    std::vector<int> kinds;
};

TEST_F(PassDraw, FadeTakesItsOpacityFromAlphaOrFromTheSpectrumBinThatFmodNames) {
    struct Case {
        const char* name;
        float fmod;
        RGBA expected;  // a black fade over white
        bool asksSpectrum;
    };
    // Bins 1 to 63 can be named, once the fraction is dropped: 0.9 becomes 0 and falls back to the
    // alpha track, as do -3 and 64. There the alpha of 0.5 leaves 127 of the white. For bin 10 the
    // sum is (9 + 10 + 11) / 256, and twice that leaves 0.766 * 255 = 195.
    const Case cases[] = {
        {"fmod 0: the alpha track", 0.0f, {127, 127, 127, 255}, false},
        {"negative", -3.0f, {127, 127, 127, 255}, false},
        {"64 and more", 64.0f, {127, 127, 127, 255}, false},
        {"below 1", 0.9f, {127, 127, 127, 255}, false},
        {"bin 10: twice bins 9 to 11", 10.0f, {195, 195, 195, 255}, true},  // 1 - 2 * 30 / 256
        {"the fraction is dropped", 10.7f, {195, 195, 195, 255}, true},
        {"bin 1", 1.0f, {249, 249, 249, 255}, true},               // 1 - 2 * 3 / 256
        {"bin 63 without a bin 64", 63.0f, {5, 5, 5, 255}, true},  // 1 - 2 * 125 / 256, clamped later
    };
    auto clock = std::make_unique<RampSpectrumClock>();
    // Taken before the move below empties the unique_ptr. The object itself stays where it is, so
    // the reference holds for as long as VKNDemosys::timer owns the clock.
    RampSpectrumClock& spectrum = *clock;
    VKNDemosys::timer = std::move(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spectrum.kinds.clear();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        makeEffect<FadeEffect>(
            "pass", "FadeEffect", {},
            constant({{"alpha", 0.5f}, {"red", 0.0f}, {"green", 0.0f}, {"blue", 0.0f}, {"fmod", c.fmod}}))
            .draw(0, 20);
        expectProbes({{0, 0, c.expected}, {128, 128, c.expected}, {255, 255, c.expected}});
        // One entry means that a draw asks for the spectrum once, and always for kind 3; with the
        // alpha track in charge it does not ask at all.
        EXPECT_EQ(spectrum.kinds, c.asksSpectrum ? std::vector<int>{3} : std::vector<int>{});
    }
    // The timer is static and would reach the tests that follow. This destroys the clock, so
    // spectrum must not be used after it.
    VKNDemosys::timer.reset();
}

TEST_F(PassDraw, FadeToAColour) {
    glClear(GL_COLOR_BUFFER_BIT);
    makeEffect<FadeEffect>("pass", "FadeEffect", {},
                           constant({{"alpha", 1.0f}, {"red", 1.0f}, {"green", 1.0f}, {"blue", 1.0f}}))
        .draw(0, 20);
    expectProbes({{128, 128, white}});
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // green and blue have no keys and read 0, so a quarter of pure red goes over the blue window:
    // 0.25 * 255 = 64 and 0.75 * 255 = 191.
    makeEffect<FadeEffect>("pass", "FadeEffect", {}, constant({{"alpha", 0.25f}, {"red", 1.0f}})).draw(0, 20);
    expectProbes({{128, 128, {64, 0, 191, 255}}});
}

TEST_F(PassDraw, CameraLensSetsTheFieldOfViewBeforeTheFrameAndDrawsNothing) {
    CameraLensEffect& lens =
        makeEffect<CameraLensEffect>("pass", "CameraLensEffect", {}, {{"track_fov", {{0, 70.0f}, {20, 50.0f}}}});
    // The angle has to be in the screen's record before anything is drawn with it, so preDraw sets
    // it and draw has nothing left to do.
    lens.preDraw(0);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 70.0f);
    lens.draw(0, 20);
    expectProbes({{128, 128, black}});
    lens.preDraw(1000);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 50.0f);
}

// 0 degrees or 180 and more collapse the projection for the rest of the
// show; the lens keeps the angle within 1 to 179 and says so the first time.
TEST_F(PassDraw, CameraLensKeepsAnAngleTheProjectionCanTake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float key, expected;
    };
    const Case cases[] = {{90.0f, 90.0f},       {1.0f, 1.0f},         {179.0f, 179.0f},   {0.0f, 1.0f},
                          {-5.0f, 1.0f},        {180.0f, 179.0f},     {1e30f, 179.0f},    {infinity, 179.0f},
                          {-infinity, 1.0f},    {nan, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // 50 is none of the limits, so the case that is not a number, which expects 50, shows that
        // the angle was left alone.
        screen.fieldOfView = 50.0f;
        CameraLensEffect& lens =
            makeEffect<CameraLensEffect>("pass", "CameraLensEffect", {}, constant({{"track_fov", c.key}}));
        CaptureLog log;
        lens.preDraw(0);
        lens.preDraw(20);
        EXPECT_FLOAT_EQ(screen.fieldOfView, c.expected);
        // Comparisons with a value that is not a number are false, so that case counts as not kept
        // and has to be reported too, although the angle does not change.
        const bool kept = c.key >= 1.0f && c.key <= 179.0f;
        EXPECT_EQ(log.text().empty(), kept) << log.text();
    }
    screen.fieldOfView = 50.0f;
    // One track runs through three bad values in turn. Key 20 has been reached at 1000 but key 40
    // has not, and at 2000 the last one applies.
    CameraLensEffect& lens =
        makeEffect<CameraLensEffect>("pass", "CameraLensEffect", {},
                                     {{"track_fov", {{0, 0.0f}, {20, nan}, {40, 200.0f}}}});
    CaptureLog log;
    lens.preDraw(0);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 1.0f);
    lens.preDraw(1000);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 1.0f);  // not a number: the angle stays
    lens.preDraw(2000);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 179.0f);
    // The whole text is compared, which proves that the second and the third bad value were passed
    // over in silence after the first report.
    EXPECT_EQ(log.text(), "pass (CameraLensEffect): track 'track_fov' reads 0 degrees, the field of view stays within 1 "
                          "to 179 degrees\n");
}

// A track that was empty at init takes the keys that arrive later (from the
// editor, or a reloaded timeline), clamped as any other.
TEST_F(PassDraw, CameraLensTakesKeysThatArriveLive) {
    screen.fieldOfView = 50.0f;
    CameraLensEffect& lens = makeEffect<CameraLensEffect>("pass", "CameraLensEffect", {}, {{"track_fov", {}}});
    lens.preDraw(0);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 50.0f);
    // The track exists although it has no keys, so the test can add some to the very object that
    // the effect reads from.
    TrackInterpolate* track = lens.getTrack("track_fov");
    ASSERT_NE(track, nullptr);
    track->addKeyframe({0, 70.0f, Hold});
    // The same time is asked again on purpose: the answer has to come from the keys as they are
    // now, not from what init found.
    lens.preDraw(0);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 70.0f);
    track->addKeyframe({20, 180.0f, Hold});
    CaptureLog log;
    lens.preDraw(1000);
    EXPECT_FLOAT_EQ(screen.fieldOfView, 179.0f);
    // Being empty at init does not use up the one report; the first angle out of range is still
    // named.
    EXPECT_NE(log.text().find("reads 180 degrees"), std::string::npos) << log.text();
}

// Its inputs come only from the block's "call"; a block without one is named at init.
TEST_F(PassDraw, BlendWithoutASetBuffersCallSaysSoAtInit) {
    addProductionShader("blend", {"blend"});
    for (const bool withCall : {false, true}) {
        SCOPED_TRACE(withCall);
        Settings settings{{"opacity", "0.5"}, {"shader", "blend"}};
        // No such targets are in the pool, and still nothing is logged: init only looks for the
        // presence of the call, and the names in it are not looked up until the call is made.
        if (withCall) settings["call"] = "setBuffers(offscreen2, offscreen)";
        CaptureLog log;
        makeEffect<BlendEffect>("pass", "BlendEffect", settings);
        EXPECT_EQ(log.text(), withCall ? "" : "pass (BlendEffect): method call 'setBuffers' not found, not drawn\n");
    }
}

// One effect that lacks its resources, and the whole log its init should write, line by line and
// in order. make is a function so that the effect is built inside the capture; built in the table,
// it would log before anything listens.
struct MissingCase {
    const char* name;
    std::function<Effect&()> make;
    const char* report;
};

class PassMissing : public PassTest {};

// Whatever the pools lack is reported once at init; the draw then does nothing.
TEST_F(PassMissing, EachAbsentResourceIsReportedOnceAndNothingIsDrawn) {
    const MissingCase cases[] = {
        {"crossfade",
         [this]() -> Effect& {
             // A missing target gives two lines, one from the lookup in the pool and one from the
             // effect that says what follows from it. A missing shader gives only the second kind.
             return makeEffect<CrossfadeEffect>("pass", "CrossfadeEffect",
                                                {{"buffer1", "a"}, {"buffer2", "b"}, {"shader", "c"}});
         },
         "FrameBufferObject::getFBO(a) cannot find the requested VBO\n"
         "pass (CrossfadeEffect): framebuffer 'a' not found, not drawn\n"
         "FrameBufferObject::getFBO(b) cannot find the requested VBO\n"
         "pass (CrossfadeEffect): framebuffer 'b' not found, not drawn\n"
         "pass (CrossfadeEffect): shader 'c' not found, not drawn\n"},
        {"blend",
         [this]() -> Effect& {
             // The lack of a setBuffers call is reported beside the missing shader, because either
             // one alone keeps the pass from drawing.
             return makeEffect<BlendEffect>("pass", "BlendEffect", {{"opacity", "1.0"}, {"shader", "c"}});
         },
         "pass (BlendEffect): shader 'c' not found, not drawn\n"
         "pass (BlendEffect): method call 'setBuffers' not found, not drawn\n"},
        {"distort",
         [this]() -> Effect& {
             // The messages show two ranks: without its shader or one of its textures the pass
             // cannot draw, whereas each of the four inputs is only a part that can be skipped.
             return makeEffect<DistortEffect>("pass", "DistortEffect",
                                              {{"distort", "d"}, {"hstripes", "h"}, {"noise", "n"}});
         },
         "pass (DistortEffect): shader 'd' not found, not drawn\n"
         "pass (DistortEffect): texture 'h' not found, not drawn\n"
         "pass (DistortEffect): texture 'n' not found, not drawn\n"
         "FrameBufferObject::getFBO(offscreen) cannot find the requested VBO\n"
         "pass (DistortEffect): framebuffer 'offscreen' not found, that part is skipped\n"
         "FrameBufferObject::getFBO(offscreen2) cannot find the requested VBO\n"
         "pass (DistortEffect): framebuffer 'offscreen2' not found, that part is skipped\n"
         "FrameBufferObject::getFBO(offscreen3) cannot find the requested VBO\n"
         "pass (DistortEffect): framebuffer 'offscreen3' not found, that part is skipped\n"
         "FrameBufferObject::getFBO(offscreen4) cannot find the requested VBO\n"
         "pass (DistortEffect): framebuffer 'offscreen4' not found, that part is skipped\n"},
        {"laplacian",
         [this]() -> Effect& {
             // The parameters name only the buffers. The shaders laplacian and dilate are looked
             // up under fixed names, as lens is in the next case.
             return makeEffect<LaplacianEffect>("pass", "LaplacianEffect",
                                                {{"source_buffer", "s"}, {"tmp_buffer", "t"}});
         },
         "pass (LaplacianEffect): shader 'laplacian' not found, not drawn\n"
         "pass (LaplacianEffect): shader 'dilate' not found, not drawn\n"
         "FrameBufferObject::getFBO(s) cannot find the requested VBO\n"
         "pass (LaplacianEffect): framebuffer 's' not found, not drawn\n"
         "FrameBufferObject::getFBO(t) cannot find the requested VBO\n"
         "pass (LaplacianEffect): framebuffer 't' not found, not drawn\n"},
        {"lens",
         [this]() -> Effect& {
             return makeEffect<LensEffect>("pass", "LensEffect", {{"source_buffer", "s"}});
         },
         "pass (LensEffect): shader 'lens' not found, not drawn\n"
         "FrameBufferObject::getFBO(s) cannot find the requested VBO\n"
         "pass (LensEffect): framebuffer 's' not found, not drawn\n"},
        {"pixelate",
         [this]() -> Effect& {
             return makeEffect<PixelateEffect>("pass", "PixelateEffect", {{"pixelate", "p"}, {"source", "s"}});
         },
         "pass (PixelateEffect): shader 'p' not found, not drawn\n"
         "FrameBufferObject::getFBO(s) cannot find the requested VBO\n"
         "pass (PixelateEffect): framebuffer 's' not found, not drawn\n"},
        {"overlay",
         [this]() -> Effect& {
             return makeEffect<OverlayEffect>("pass", "OverlayEffect", {{"shader", "o"}, {"texture", "t"}});
         },
         "pass (OverlayEffect): shader 'o' not found, not drawn\n"
         "pass (OverlayEffect): texture 't' not found, not drawn\n"},
        {"camera lens without keys",
         [this]() -> Effect& {
             // The track is there but holds no keys, which is told apart from a missing resource:
             // the message says what happens to the angle instead of speaking of drawing.
             return makeEffect<CameraLensEffect>("pass", "CameraLensEffect", {}, {{"track_fov", {}}});
         },
         "pass (CameraLensEffect): track 'track_fov' has no keys, the field of view is left as it is\n"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string initLog;
        Effect* effect = nullptr;
        {
            // The inner block ends this capture before the frames run, so that their log can be
            // checked on its own.
            CaptureLog log;
            effect = &c.make();
            initLog = log.text();
        }
        EXPECT_EQ(initLog, c.report);
        // Lies well inside the allowed range, so neither a limit nor a 0 from the empty track
        // could be mistaken for it.
        screen.fieldOfView = 50.0f;
        CaptureLog log;
        // Two frames, because a message repeated with each frame would flood the log of a running
        // show. preDraw is called as well, since the camera lens does its work there.
        for (int frame = 0; frame < 2; ++frame) {
            effect->preDraw(frame * 20);
            effect->draw(frame * 20, 20);
        }
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(pixel(128, 128), black);
        EXPECT_FLOAT_EQ(screen.fieldOfView, 50.0f);
        EXPECT_TRUE(checkGLError(c.name));
    }
}

// What a pass does to one capability: it leaves it as it was, or leaves it on or off whatever it
// was before.
enum class After { Kept, On, Off };

// One pass and its promises. The After values stand in the order of the fields, so a row such as
// On, Kept, Off, Kept, Off speaks of depth test, culling, blending, alpha test and colour
// material.
struct StateCase {
    const char* name;
    std::function<Effect&()> make;
    After depth, culling, blending, alphaTest, colourMaterial;
};

class PassState : public PassTest {
protected:
    void SetUp() override {
        PassTest::SetUp();
        // All that the cases need is put into the pools first. A pass that missed something would
        // return early, and its untouched state would say nothing about its drawing.
        for (const char* name :
             {"crossfade", "blend", "distort", "laplacian", "dilate", "lens", "pixelate", "overlay"}) {
            addProductionShader(name, {name});
        }
        // The first five serve the passes as inputs and scratch space; target is the one the test
        // binds around a pass.
        for (const char* name : {"offscreen", "offscreen2", "offscreen3", "offscreen4", "scratch", "target"}) {
            paint(*addFBO(name, size, size), red);
        }
        addTexture("picture", 1, 1, {white});
    }

    static GLint integer(GLenum name) {
        // -1 matches none of the values compared with fixed ones below, so a query that fails
        // shows up.
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    // Only Kept looks at the state from before; On and Off demand the same result from both
    // starts. A pass that should end with the depth test on and never touches it passes the run
    // that begins with all on, but fails the one with all off.
    static void expectCapability(GLenum capability, After after, bool before, const char* what) {
        const bool expected = after == After::Kept ? before : after == After::On;
        EXPECT_EQ(glIsEnabled(capability) == GL_TRUE, expected) << what;
    }
};

// Each pass starts from every capability on, then from every one off, on
// the screen and inside a bound target.
TEST_F(PassState, EachPassLeavesTheStateItsClassPromises) {
    // One set of tracks serves every pass. A source of 2 makes the distortion read offscreen2, and
    // factor2 is left out and so reads 0.
    const Keys someTracks = constant({{"factor1", 0.5f},
                                      {"pixel_size", 8.0f},
                                      {"alpha", 0.5f},
                                      {"source", 2.0f},
                                      {"depth", 0.1f},
                                      {"multiplier", 1.0f},
                                      {"divider", 1.0f}});
    const StateCase cases[] = {
        {"crossfade",
         [&]() -> Effect& {
             return makeEffect<CrossfadeEffect>(
                 "pass", "CrossfadeEffect",
                 {{"buffer1", "offscreen"}, {"buffer2", "offscreen2"}, {"shader", "crossfade"}}, someTracks);
         },
         After::Kept, After::Kept, After::Kept, After::Kept, After::Kept},
        {"blend",
         [&]() -> Effect& {
             // The call has to be made by hand here. Without it the pass would draw nothing, and
             // the depth test would not end up on when it starts off.
             BlendEffect& blend =
                 makeEffect<BlendEffect>("pass", "BlendEffect", {{"opacity", "0.5"}, {"shader", "blend"}});
             ParameterGroup arguments;
             arguments.set("p2", "offscreen");
             arguments.set("p3", "offscreen2");
             blend.callMethod("setBuffers", arguments);
             return blend;
         },
         After::On, After::Kept, After::Kept, After::Kept, After::Off},
        {"distort",
         [&]() -> Effect& {
             return makeEffect<DistortEffect>(
                 "pass", "DistortEffect", {{"distort", "distort"}, {"hstripes", "picture"}, {"noise", "picture"}},
                 someTracks);
         },
         After::On, After::Kept, After::Kept, After::Kept, After::Kept},
        {"laplacian",
         [&]() -> Effect& {
             return makeEffect<LaplacianEffect>("pass", "LaplacianEffect",
                                                {{"source_buffer", "offscreen"}, {"tmp_buffer", "scratch"}});
         },
         After::Kept, After::On, After::Kept, After::Kept, After::Kept},
        {"lens",
         [&]() -> Effect& {
             return makeEffect<LensEffect>("pass", "LensEffect", {{"source_buffer", "offscreen"}}, someTracks);
         },
         After::Kept, After::On, After::Kept, After::Kept, After::Kept},
        {"pixelate",
         [&]() -> Effect& {
             return makeEffect<PixelateEffect>("pass", "PixelateEffect",
                                               {{"pixelate", "pixelate"}, {"source", "offscreen"}}, someTracks);
         },
         After::Kept, After::On, After::Kept, After::Kept, After::Kept},
        {"overlay blended",
         [&]() -> Effect& {
             // alphablend is not given, and the overlay then blends: it ends with blending and the
             // alpha test off even if both were on before.
             return makeEffect<OverlayEffect>("pass", "OverlayEffect", {{"shader", "overlay"}, {"texture", "picture"}},
                                              someTracks);
         },
         After::On, After::Kept, After::Off, After::Off, After::Kept},
        {"overlay opaque",
         [&]() -> Effect& {
             // Without blending the overlay has no reason to touch those two capabilities, so they
             // stay as they were.
             return makeEffect<OverlayEffect>(
                 "pass", "OverlayEffect", {{"shader", "overlay"}, {"texture", "picture"}, {"alphablend", "false"}},
                 someTracks);
         },
         After::On, After::Kept, After::Kept, After::Kept, After::Kept},
        {"fade", [&]() -> Effect& { return makeEffect<FadeEffect>("pass", "FadeEffect", {}, someTracks); }, After::On,
         After::Kept, After::Off, After::Kept, After::Off},
        {"camera lens",
         [&]() -> Effect& {
             return makeEffect<CameraLensEffect>("pass", "CameraLensEffect", {}, constant({{"track_fov", 60.0f}}));
         },
         After::Kept, After::Kept, After::Kept, After::Kept, After::Kept},
    };
    for (const StateCase& c : cases) {
        // Four runs for each pass. A bound target matters because a pass that binds another one
        // has to come back to it, and not to the screen.
        for (bool inTarget : {false, true}) {
            for (bool before : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (inTarget ? " in a target" : " on the screen") +
                             (before ? ", all on" : ", all off"));
                // Built before the state is set up, so that whatever init does to GL does not
                // count as a change made by the draw.
                Effect& effect = c.make();
                FrameBufferObject* target = fbos.get("target");
                if (inTarget) target->bind();
                for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST, GL_COLOR_MATERIAL}) {
                    before ? glEnable(capability) : glDisable(capability);
                }
                // An unusual projection, set after the bind so that the bind cannot replace it. A
                // pass that loads some standard projection at its end, instead of restoring this
                // one, fails the comparison below.
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                glOrtho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
                glMatrixMode(GL_MODELVIEW);
                GLfloat projectionBefore[16], projectionAfter[16];
                glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
                // The depths are compared with what they were and not with fixed numbers, so
                // matrices pushed by the harness or by the bind do not matter.
                const GLint projectionDepth = integer(GL_PROJECTION_STACK_DEPTH);
                const GLint modelviewDepth = integer(GL_MODELVIEW_STACK_DEPTH);
                // Taken after the bind, so the test's own target is counted in both readings.
                const int targetDepth = FrameBufferObject::stackDepth();

                effect.preDraw(40);
                effect.draw(40, 20);

                expectCapability(GL_DEPTH_TEST, c.depth, before, "depth test");
                expectCapability(GL_CULL_FACE, c.culling, before, "face culling");
                expectCapability(GL_BLEND, c.blending, before, "blending");
                expectCapability(GL_ALPHA_TEST, c.alphaTest, before, "alpha test");
                expectCapability(GL_COLOR_MATERIAL, c.colourMaterial, before, "colour material");
                EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projectionDepth);
                EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
                EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
                glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
                // Exact equality is fair here, since a popped matrix is the stored one and has not
                // been calculated again.
                EXPECT_TRUE(std::equal(projectionBefore, projectionBefore + 16, projectionAfter));
                EXPECT_EQ(FrameBufferObject::stackDepth(), targetDepth);
                EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
                // Texture calls go to the active unit, so a pass that used a second one has to
                // return to the first, or later binds would land in the wrong place.
                EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
                EXPECT_TRUE(checkGLError(c.name));
                // Comes after the checks, because unbinding restores the screen's projection and
                // would cover up what the pass left behind.
                if (inTarget) target->unbind();
            }
        }
    }
}

}  // namespace
