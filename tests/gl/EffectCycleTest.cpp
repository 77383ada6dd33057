// Effects that draw other instances by name, in scripts that name them
// badly: an instance that would draw itself counts as missing (that step is
// skipped, and named at init); instances that draw each other in a circle draw each other once,
// and the draw entered again says so once.
#include "arena/ArenaEffect.h"
#include "flags/FlagEffect.h"
#include "sky/ZeppelinEffect.h"

#include "EffectHarness.h"

#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"

#include "../support/CaptureLog.h"

#include <functional>
#include <string>

namespace {

// One square node, enough for the arena and the balloon to draw at all.
ObjectData square() {
    MeshRecord mesh;
    mesh.id = 1;
    mesh.name = "Square";
    mesh.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(mesh);
    ObjectData data;
    data.meshes.push_back(mesh);
    data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Ballong", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1});
    return data;
}

GLint stackDepth(GLenum which) {
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

class EffectCycle : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addObject("arena", square());
    }

public:
    Effect& addArena(const std::string& instance) {
        return addScriptInstance<ArenaEffect>(instance, "ArenaEffect", {{"arena_scene", "arena"}});
    }
    Effect& addZeppelin(const std::string& instance) {
        return addScriptInstance<ZeppelinEffect>(instance, "ZeppelinEffect");
    }
    Effect& addFlag(const std::string& instance) { return addScriptInstance<FlagEffect>(instance, "FlagEffect"); }

protected:
    // Draws the effect twice as the scheduler would; what it printed.
    static std::string drawTwice(Effect& effect) {
        const GLint modelView = stackDepth(GL_MODELVIEW_STACK_DEPTH);
        const GLint projection = stackDepth(GL_PROJECTION_STACK_DEPTH);
        CaptureLog log;
        for (int frame = 0; frame < 2; ++frame) {
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            effect.draw(0, 20);
        }
        EXPECT_EQ(stackDepth(GL_MODELVIEW_STACK_DEPTH), modelView);
        EXPECT_EQ(stackDepth(GL_PROJECTION_STACK_DEPTH), projection);
        return log.text();
    }
};

TEST_F(EffectCycle, AnInstanceThatFindsItselfSkipsThatStep) {
    struct Case {
        const char* name;
        std::function<Effect&(EffectCycle&)> add;
        const char* report;
    };
    const Case cases[] = {
        {"a balloon named skybox", [](EffectCycle& t) -> Effect& { return t.addZeppelin("skybox"); },
         "skybox (ZeppelinEffect): effect 'skybox' not found, that part is skipped\n"},
        {"flags named skybox", [](EffectCycle& t) -> Effect& { return t.addFlag("skybox"); },
         "skybox (FlagEffect): effect 'skybox' not found, that part is skipped\n"},
        {"an arena named skybox", [](EffectCycle& t) -> Effect& { return t.addArena("skybox"); },
         "skybox (ArenaEffect): effect 'skybox' not found, that part is skipped\n"},
        {"an arena named robotbomber", [](EffectCycle& t) -> Effect& { return t.addArena("robotbomber"); },
         "robotbomber (ArenaEffect): effect 'robotbomber' not found, that part is skipped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effect& effect = c.add(*this);
        std::string report;
        {
            CaptureLog log;
            effect.init();
            report = log.text();
        }
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        EXPECT_EQ(drawTwice(effect), "");
    }
}

// The arena draws its "robotbomber", a balloon, which draws its "skybox",
// the arena: each is drawn once inside the other, whichever the timeline
// draws first, and the draw entered again is named once.
TEST_F(EffectCycle, InstancesThatDrawEachOtherDrawEachOtherOnce) {
    Effect& arena = addArena("skybox");
    Effect& balloon = addZeppelin("robotbomber");
    {
        CaptureLog quiet;
        arena.init();
        balloon.init();
    }
    EXPECT_EQ(drawTwice(arena),
              "skybox (ArenaEffect): drawn again inside its own draw through the instances it draws, that draw is "
              "skipped\n");
    EXPECT_EQ(drawTwice(balloon),
              "robotbomber (ZeppelinEffect): drawn again inside its own draw through the instances it draws, that "
              "draw is skipped\n");
    EXPECT_EQ(drawTwice(arena), "");
}

}  // namespace
