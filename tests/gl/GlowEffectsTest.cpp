// The glow, the radial blur and the master droid on a real GL context, with
// the production's shader programs and small targets read back texel by texel.
#include "droids/MasterDroidEffect.h"
#include "glow/GlowEffect.h"
#include "glow/RadialBlurEffect.h"

#include "EffectHarness.h"
#include "core/GLError.h"
#include "render/ShaderCache.h"
#include "render/ShaderColor.h"
#include "resources/FrameBufferObject.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"

#include "../support/CaptureLog.h"

#include <cstdlib>

namespace {

// Alpha is 0 as well, so comparing with it tells an emptied texel from one painted opaque black.
const RGBA clear{0, 0, 0, 0};

// All four channels, alpha too: targets keep it.
bool nearWithAlpha(const RGBA& a, const RGBA& b, int tolerance = 2) {
    // The bytes are promoted to int before the subtraction, so 0 - 255 gives -255 and not a
    // wrapped value. One channel beyond the tolerance is enough to fail.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

std::string text(const RGBA& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

// A rectangle of texels set to a colour through the scissor box.
void paintRectangle(FrameBufferObject& target, int x, int y, int w, int h, float r, float g, float b) {
    // glClear obeys the scissor box but not the viewport or the matrices, so the rectangle is
    // exact: x = 20, w = 2 fills columns 20 and 21. The target must be bound first, as the box
    // counts in its texels.
    target.bind();
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Scissoring and clear colour are global state. Left as they are, they would cut off or tint
    // the next clear of any target.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    target.unbind();
}

class GlowDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addProductionShader("blurx", {"blur"});
        addProductionShader("blury", {"blur", "VERTICAL"});
        addProductionShader("glow_screen", {"glow_screen"});
        // All four targets have the same size, so texels map one to one through the passes and the
        // expected falloff can be worked out by hand.
        source = addFBO("offscreen", 16, 16);
        addFBO("blurx", 16, 16);
        addFBO("blury", 16, 16);
        target = addFBO("target", 16, 16);
        // Nine kernel texels, one per tap of radius 4: weights 1/4, 1/2, 1/4 round the centre.
        addTexture("kernel", 9, 1, {clear, clear, clear, {64, 0, 0, 0}, {128, 0, 0, 0}, {64, 0, 0, 0}, clear, clear,
                                    clear});
    }

    GlowEffect& makeGlow(const Settings& extra = {}) {
        Settings settings{{"blurx_shader", "blurx"}, {"blury_shader", "blury"}, {"screen_shader", "glow_screen"},
                          {"source_fbo", "offscreen"}, {"blurx_fbo", "blurx"},   {"blury_fbo", "blury"},
                          {"blur_kernel", "kernel"}};
        // Entries of extra replace the default of the same name, so a test can swap one resource
        // for a missing one and keep the rest valid.
        for (const auto& [key, value] : extra) settings[key] = value;
        return makeEffect<GlowEffect>("glow", "GlowEffect", settings);
    }

    void drawInto(FrameBufferObject& into, Effect& effect) {
        into.bind();
        effect.draw(0, 20);
        into.unbind();
    }

    FrameBufferObject* source = nullptr;
    FrameBufferObject* target = nullptr;
};

TEST_F(GlowDraw, AWhiteDotSpreadsIntoTheKernelsFalloffAtHalfStrength) {
    GlowEffect& glow = makeGlow();
    paintRectangle(*source, 8, 8, 1, 1, 1, 1, 1);
    // The opaque blue must vanish: the far probes expect 0 in all four channels, so the effect has
    // to replace the target's picture and not blend over it.
    fill(*target, 0, 0, 1, 1);
    drawInto(*target, glow);
    // Blur = w(dx) w(dy) with w = 1/4, 1/2, 1/4; screened over the dot at opacity 0.5.
    struct Probe {
        int dx, dy;
        float glow;
    };
    // Beside the dot the glow is 0.5 * 0.25 * 0.5 = 0.0625, level 16 of 255; on the diagonal it is
    // 0.03125, level 8. Two texels away the kernel's weight is 0.
    const Probe probes[] = {{1, 0, 0.5f * 0.25f * 0.5f}, {0, -1, 0.5f * 0.5f * 0.25f}, {1, 1, 0.5f * 0.25f * 0.25f},
                            {-1, 1, 0.5f * 0.25f * 0.25f}, {2, 0, 0.0f}, {0, 2, 0.0f}, {5, 5, 0.0f}};
    for (const Probe& p : probes) {
        const int level = static_cast<int>(p.glow * 255.0f + 0.5f);
        const RGBA expected{static_cast<uint8_t>(level), static_cast<uint8_t>(level), static_cast<uint8_t>(level),
                            static_cast<uint8_t>(level)};
        const RGBA seen = targetPixel(*target, 8 + p.dx, 8 + p.dy);
        // One level of tolerance absorbs 8-bit rounding, for instance that the kernel's 64 is
        // 0.251 of 255 and not exactly a quarter.
        EXPECT_TRUE(nearWithAlpha(seen, expected, 1)) << p.dx << ", " << p.dy << ": " << text(seen);
    }
    // At the dot the screen blend gives 1 - (1 - 1) * (1 - 0.125) = 1, so the glow cannot push
    // white past full.
    EXPECT_TRUE(nearWithAlpha(targetPixel(*target, 8, 8), {255, 255, 255, 255}));
}

TEST_F(GlowDraw, LeavesTheSourceEmptyTheDepthTestOffAndCullingOn) {
    GlowEffect& glow = makeGlow();
    paintRectangle(*source, 4, 4, 3, 3, 1, 0, 0);
    // Both switches start opposite to what is expected after the draw, so the checks pass only if
    // the effect sets them itself.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    drawInto(*target, glow);
    // Drawing consumes the source: the middle of the red square is empty afterwards, while its
    // colour has reached the target at full strength.
    EXPECT_EQ(targetPixel(*source, 5, 5), clear);
    EXPECT_TRUE(nearWithAlpha(targetPixel(*target, 5, 5), {255, 0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    // Starting at -1 makes sure that the 0, meaning no program, comes from the query.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

TEST_F(GlowDraw, AMissingResourceIsReportedOnceAndNothingIsDrawn) {
    // Each case breaks one setting. For the framebuffer the lookup prints its own line before the
    // effect's, so the order of the two lines matters.
    const std::pair<Settings, std::string> cases[] = {
        {{{"blur_kernel", "nokernel"}}, "glow (GlowEffect): texture 'nokernel' not found, not drawn\n"},
        {{{"screen_shader", "noscreen"}}, "glow (GlowEffect): shader 'noscreen' not found, not drawn\n"},
        {{{"blury_fbo", "nofbo"}},
         "FrameBufferObject::getFBO(nofbo) cannot find the requested VBO\n"
         "glow (GlowEffect): framebuffer 'nofbo' not found, not drawn\n"},
    };
    for (const auto& [settings, message] : cases) {
        // Capturing begins before the effect is made, because the report comes at creation and not
        // at the first draw.
        CaptureLog captured;
        GlowEffect& glow = makeGlow(settings);
        EXPECT_EQ(captured.take(), message);
        paintRectangle(*source, 8, 8, 1, 1, 1, 1, 1);
        fill(*target, 0, 0, 1, 1);
        drawInto(*target, glow);
        // The dot sits at this very texel and would turn it white, so unchanged blue shows that
        // draw() did nothing.
        EXPECT_EQ(targetPixel(*target, 8, 8), (RGBA{0, 0, 255, 255}));
        // A glow that does draw empties its source, as the test before shows; here the test clears
        // the dot itself before the next case.
        fill(*source, 0, 0, 0, 0);
    }
}

class RadialBlurDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addProductionShader("zoom_blend", {"zoom_blend"});
        offscreen = addFBO("offscreen", 32, 32);
        addFBO("blurx", 32, 32);
        addFBO("blury", 32, 32);
        target = addFBO("target", 32, 32);
    }
    FrameBufferObject* offscreen = nullptr;
    FrameBufferObject* target = nullptr;
};

TEST_F(RadialBlurDraw, SmearsOutwardsFromTheCentreAndReplacesTheTarget) {
    auto& blur = makeEffect<RadialBlurEffect>(
        "zoom", "RadialBlurEffect",
        {{"zoom_blend", "zoom_blend"}, {"offscreen", "offscreen"}, {"blurx", "blurx"}, {"blury", "blury"}},
        {{"num_passes", {{0, 15.0f}}}});
    // A white square right of the centre, texels 20 and 21 on rows 15 and 16.
    paintRectangle(*offscreen, 20, 15, 2, 2, 1, 1, 1);
    // Blue is the old picture that the effect has to replace, alpha included; the corner probe at
    // (2, 2) checks it.
    fill(*target, 0, 0, 1, 1);
    target->bind();
    blur.draw(0, 20);
    target->unbind();
    struct Probe {
        int x, y;
        bool lit;
        const char* why;
    };
    // Pass n magnifies the previous pass's result by (15 + n) / 15 about the
    // centre (16, 16), so the smear runs out to the edge along the square's rays.
    const Probe probes[] = {{20, 16, true, "the square itself"},
                            {24, 16, true, "outside: the magnified square reaches it"},
                            {30, 16, true, "outside, out to the edge"},
                            {18, 16, false, "inside: magnifying only moves texels outwards"},
                            {12, 16, false, "the other side of the centre"},
                            {16, 28, false, "above the centre, off the square's rays"}};
    for (const Probe& p : probes) {
        const RGBA seen = targetPixel(*target, p.x, p.y);
        // The threshold is low because the smear may be faint; the probe asks whether light
        // arrived, not how much.
        EXPECT_EQ(seen[0] > 8, p.lit) << p.x << ", " << p.y << ": " << p.why << " " << text(seen);
    }
    EXPECT_EQ(targetPixel(*target, 2, 2), clear) << "the target's blue is replaced";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The master droid: a green body square with a small glowing square to its right.
class MasterDroidDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addProductionShader("zoom_blend", {"zoom_blend"});
        addFBO("blurx", 64, 64);
        addFBO("blury", 64, 64);
        target = addFBO("target", 64, 64, true);
        Shader* colour = addShader("color", "void main() { gl_Position = ftransform(); }",
                                   "uniform vec4 color; void main() { gl_FragColor = color; }");
        // Two instances share one shader program and differ in the colour they carry. The scene is
        // given a bare pointer to this one, so the fixture keeps it alive through the test.
        bodyInstance = std::make_unique<ShaderColor>(colour);
        bodyInstance->setColor(0, 1, 0, 1);
        // No colour is set on this instance here, so the red that the probes expect does not come
        // from the fixture.
        cache.add("red_glow_instance", new ShaderColor(colour));
        ShaderCache::setCurrent(&cache);
    }
    void TearDown() override {
        // The current cache is a global pointer to a member of this fixture. It is reset before
        // the fixture goes away, or the next test would find a dangling pointer.
        ShaderCache::setCurrent(nullptr);
        EffectHarness::TearDown();
    }

    // Builds a square in the plane z = 0, with corners at cx - half and cx + half across and at
    // -half and half in height, split into two triangles. The bounds are fitted last, since they
    // depend on the positions.
    static MeshRecord square(int id, const char* name, float cx, float half) {
        MeshRecord mesh;
        mesh.id = id;
        mesh.name = name;
        mesh.positions = {cx - half, -half, 0, cx + half, -half, 0, cx + half, half, 0, cx - half, half, 0};
        mesh.indices = {0, 1, 2, 0, 2, 3};
        ObjectFileWriter::fitBounds(mesh);
        return mesh;
    }

    Scene* addDroid(bool withGlowingParts) {
        ObjectData data;
        // With identity matrices x maps to 32 + 32x on the 64 texels: the hull covers 6.4 to 57.6,
        // the seams 43.2 to 46.4. The probes below rest on these numbers.
        data.meshes.push_back(square(1, "Hull", 0.0f, 0.8f));
        data.meshes.push_back(square(2, "Seams", 0.4f, 0.05f));
        data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Body", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1});
        if (withGlowingParts) {
            // A little in front of the body, so the seams win the depth test.
            data.nodes.push_back(
                {2, NodeRecord::Mesh, 2, 1, "GlowingParts", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.1f, 1}, -1});
        }
        Scene* droid = addObject("master_droid", data);
        // The order matters: the shader for all nodes comes first and the one for GlowingParts
        // then overrides it. Swapped, the seams would end up with the body's green instance.
        droid->setShaderForAll(bodyInstance.get());
        droid->setNodeShader("GlowingParts", cache.find("red_glow_instance"));
        return droid;
    }

    const Settings blurSettings{{"zoom_blend", "zoom_blend"}, {"blurx", "blurx"}, {"blury", "blury"}};
    FrameBufferObject* target = nullptr;
    std::unique_ptr<ShaderColor> bodyInstance;
    ShaderCache cache;
};

TEST_F(MasterDroidDraw, TheSeamsGlowOutwardsOverTheLitBody) {
    addDroid(true);
    auto& droid = makeEffect<MasterDroidEffect>("master", "MasterDroidEffect", blurSettings,
                                                {{"num_passes", {{0, 15.0f}}}, {"zpos", {{0, 0.0f}}}});
    target->bind();
    // Under an identity projection the smaller z is the nearer one, which is why -0.1 puts the
    // seams in front of the body at 0.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    droid.draw(0, 20);
    GLfloat modelview[16];
    // The matrix is read before unbind(), so that nothing restored there can hide what the draw
    // left behind.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    target->unbind();
        struct Probe {
        int x, y;
        bool red, green;
        const char* why;
    };
    const Probe probes[] = {{45, 32, true, false, "the seams: red, drawn and glowing"},
                            {50, 32, true, true, "outside the seams: the glow over the green body"},
                            {38, 32, false, true, "between centre and seams: body only"},
                            {20, 32, false, true, "the body's other side"},
                            {32, 62, false, false, "above the body, off the seams' rays"}};
    for (const Probe& p : probes) {
        const RGBA seen = targetPixel(*target, p.x, p.y);
        // The limits differ on purpose: a weak glow already counts as red, while green must stay
        // strong, so the body has to shine through the glow and be hidden under the seams.
        EXPECT_EQ(seen[0] > 16, p.red) << p.x << ", " << p.y << ": " << p.why << " " << text(seen);
        EXPECT_EQ(seen[1] > 128, p.green) << p.x << ", " << p.y << ": " << p.why << " " << text(seen);
    }
    // Elements 0, 5, 10 and 15 form the diagonal, hence the test for multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << "left at the identity";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// A missing node costs only its own part, unlike a missing object, which stops the whole effect.
TEST_F(MasterDroidDraw, WithoutGlowingPartsTheDroidIsDrawnPlain) {
    addDroid(false);
    CaptureLog captured;
    auto& droid = makeEffect<MasterDroidEffect>("master", "MasterDroidEffect", blurSettings, {{"num_passes", {{0, 15.0f}}}});
    EXPECT_EQ(captured.take(),
              "master (MasterDroidEffect): node 'GlowingParts' not found, that part is skipped\n");
    target->bind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    droid.draw(0, 20);
    target->unbind();
    // The seams' glow reaches this texel in the test above. Here it must be pure green, so no
    // remainder of the blur is laid over the body.
    EXPECT_TRUE(nearWithAlpha(targetPixel(*target, 50, 32), {0, 255, 0, 255}));
}

TEST_F(MasterDroidDraw, WithoutTheObjectNothingIsDrawn) {
    CaptureLog captured;
    // The settings do not name an object, yet the message asks for 'master_droid': the effect
    // looks for that name by itself.
    auto& droid = makeEffect<MasterDroidEffect>("master", "MasterDroidEffect", blurSettings);
    EXPECT_EQ(captured.take(),
              "master (MasterDroidEffect): object 'master_droid' not found, not drawn\n");
    target->bind();
    // draw() is still called, since it has to cope with the object being absent and leave the
    // target empty.
    droid.draw(0, 20);
    target->unbind();
    EXPECT_EQ(targetPixel(*target, 32, 32), clear);
}

}  // namespace
