// The GLSL programs of the glows, the zoom blur and the particles build from
// resources/shaders/ and use every name their effects set, so no effect
// prints a missing uniform per frame.
#include "EffectHarness.h"
#include "resources/Shader.h"

namespace {

class GlowParticlePrograms : public EffectHarness {};

TEST_F(GlowParticlePrograms, BuildAndUseEveryNameTheirEffectsSet) {
    struct Case {
        std::vector<std::string> entry;
        std::vector<const char*> uniforms;
        std::vector<const char*> attributes;
    };
    const Case cases[] = {
        {{"blur"}, {"source", "kernel", "blur_radius", "texture_size"}, {}},
        {{"blur", "VERTICAL"}, {"source", "kernel", "blur_radius", "texture_size"}, {}},
        {{"glow_screen"}, {"destination", "source", "opacity"}, {}},
        {{"zoom_blend"}, {"Texture", "zoom_factor", "alpha"}, {}},
        {{"particlesprite_sparkle"}, {"Time", "PointSize", "particle"}, {"Velocity", "StartTime"}},
        {{"particlesprite_stream"},
         {"Time", "PointSize", "particle", "dir", "alpha", "TimeCap"},
         {"Velocity", "StartTime"}},
        {{"particlesprite_carpet"}, {"PointSize", "particle", "texture"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry[0] + (c.entry.size() > 1 ? ", " + c.entry[1] : ""));
        Shader* shader = addProductionShader(c.entry[0], c.entry);
        ASSERT_NE(shader, nullptr);
        const GLuint program = shader->getProgramId();
        for (const char* name : c.uniforms) EXPECT_GE(glGetUniformLocation(program, name), 0) << name;
        for (const char* name : c.attributes) EXPECT_GE(glGetAttribLocation(program, name), 0) << name;
    }
}

}  // namespace
