// The droid formations on a real GL context: 224 clones join the droid
// object, each placed from its formation slot and bob, drawn by mesh.
#include "droids/FormationEffect.h"

#include "EffectHarness.h"
#include "core/Random.h"
#include "resources/FrameBufferObject.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"

#include <cmath>
#include <cstdlib>

namespace {

// A droid: a flat 2 x 2 square on the ground with one child part.
ObjectData droidData(const char* rootName) {
    ObjectData data;
    MeshRecord foot;
    foot.id = 1;
    foot.name = "Foot";
    foot.positions = {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1};
    foot.indices = {0, 2, 1, 0, 3, 2};
    ObjectFileWriter::fitBounds(foot);
    data.meshes.push_back(foot);
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, rootName, identity, -1});
    data.nodes.push_back({2, NodeRecord::Mesh, 1, 1, "Visor", identity, -1});
    return data;
}

class FormationDraw : public EffectHarness {
protected:
    FormationEffect& makeFormations(const Keys& keys) {
        return makeEffect<FormationEffect>("formations", "FormationEffect", {{"droid", "droid"}}, keys);
    }
};

TEST_F(FormationDraw, CloneZeroStandsOnTheOuterRingBobbingOnItsSeededPhase) {
    Scene* droid = addObject("droid", droidData("Droid"));
    FormationEffect& formations = makeFormations({{"from", {{0, 2.0f}}}, {"to", {{0, 2.0f}}}});
    ASSERT_EQ(formations.getDroids().size(), 224u);
    EXPECT_EQ(formations.getDroids()[0], droid->getNode("clonedroid0"));
    EXPECT_EQ(formations.getDroids()[223], droid->getNode("clonedroid223"));
    ASSERT_NE(droid->getNode("clonedroid0_c0"), nullptr);
    EXPECT_FALSE(droid->getNode("Droid")->isVisible());
    EXPECT_FALSE(droid->getNode("Visor")->isVisible());

    std::srand(1234);
    const float phase0 = static_cast<float>(runtimeRand()) / 32767.0f * 360.0f;
    formations.placeDroids(0, 500);  // bob 0 on this frame, 0.5 s on the next
    formations.placeDroids(0, 500);
    for (const char* name : {"clonedroid0", "clonedroid0_c0"}) {
        SCOPED_TRACE(name);
        const Matrix4& placed = droid->getNode(name)->getCurrentMatrix();
        EXPECT_NEAR(placed[12], 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(placed[13], 3.5f + 0.5f * std::sin(phase0 + 0.5f));
        EXPECT_FLOAT_EQ(placed[14], 42.0f);
        // Yaw 540 is a half turn about y.
        EXPECT_NEAR(placed[0], -1.0f, 1e-5f);
        EXPECT_NEAR(placed[10], -1.0f, 1e-5f);
    }
}

TEST_F(FormationDraw, TheFormationsShowFromAbove) {
    FrameBufferObject* target = addFBO("target", 128, 128, true);
    struct Case {
        float from, to, duration;
        bool centreLit, ringFrontLit;
    };
    // Centred grid: a droid at the origin; rings: droid 0 at z = 42, none at
    // the centre. Out-of-range numbers clamp: 7 -> -3 is rings -> side grid.
    const Case cases[] = {{1, 1, 0, true, false}, {2, 2, 0, false, true}, {1, 2, 2.0f, true, false},
                          {7, -3, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        addObject("droid", droidData("Droid"));  // a fresh object: clones stay in the one they joined
        FormationEffect& formations =
            makeFormations({{"from", {{0, c.from}}}, {"to", {{0, c.to}}}, {"duration", {{0, c.duration}}}});
        fill(*target, 0, 0, 0, 0);
        target->bind();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-60, 60, -60, 60, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 1, 0, 0);  // z goes down the picture: z = 42 is texel 19.2
        glColor4f(1, 1, 1, 1);
        formations.draw(0, 0);
        target->unbind();
        EXPECT_EQ(targetPixel(*target, 64, 64)[0] > 128, c.centreLit);
        EXPECT_EQ(targetPixel(*target, 64, 19)[0] > 128, c.ringFrontLit);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
}

TEST_F(FormationDraw, AnObjectWithoutADroidIsReportedAndNotDrawn) {
    Scene* droid = addObject("droid", droidData("Robot"));
    CaptureLog captured;
    FormationEffect& formations = makeFormations({});
    EXPECT_EQ(captured.take(),
              "formations (FormationEffect): node 'Droid' not found, not drawn\n");
    EXPECT_TRUE(formations.getDroids().empty());
    EXPECT_EQ(droid->getNode("clonedroid0"), nullptr);
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    formations.draw(0, 20);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);
}

}  // namespace
