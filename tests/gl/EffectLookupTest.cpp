// The lookups every effect makes at init: a resource named by a parameter or
// by the effect itself comes from its pool, and one the pool lacks is named
// in one line with what it costs, and comes back null.
#include "EffectHarness.h"

#include "render/ShaderCache.h"
#include "resources/FrameBufferObject.h"
#include "scene/ObjectData.h"
#include "scene/Scene.h"

#include "../support/CaptureLog.h"

#include <functional>
#include <string>

namespace {

// An effect that only looks things up, on the test's behalf.
class LookupEffect : public Effect {
public:
    using Effect::findEffect;
    using Effect::findFramebuffer;
    using Effect::findNode;
    using Effect::findObject;
    using Effect::findShader;
    using Effect::findShaderInstance;
    using Effect::findTexture;
    using Effect::framebufferNamed;
    using Effect::Missing;
    using Effect::objectNamed;
    using Effect::shaderNamed;
    using Effect::textureNamed;
};

using Missing = LookupEffect::Missing;

// The pool a call reads.
enum Pool { Shaders, Textures, Objects, Framebuffers };

// One lookup call with its expected outcome, run by two tests: with the pools filled it must
// return the held resource silently, with the pools empty it must return null and print
// missingReport.
struct Lookup {
    // Names the row in the failure trace, since all rows share the same assertions.
    const char* call;
    // Returns const void* so that pointers to shaders, textures, scenes and framebuffers fit one
    // signature and compare with the entries of held.
    std::function<const void*(const LookupEffect&)> find;
    Pool pool;
    // What the call prints when the pools are empty.
    std::string missingReport;
};

// A missing framebuffer is reported by two lines, this one first and the effect's own after it. It
// has to be defined above the table, whose initialisers read it; objects in one source file are
// initialised in order of definition.
const std::string fboLine = "FrameBufferObject::getFBO(f) cannot find the requested VBO\n";

// The find... rows pass a parameter's name, which the settings turn into a resource name; the
// ...Named rows pass the resource name itself. Both kinds must end at the same pool entry. Rows
// without a Missing argument expect "not drawn", and a last string argument replaces the word for
// the kind of resource in the report.
const Lookup lookups[] = {
    {"findShader", [](const LookupEffect& e) { return e.findShader("program"); },
     Shaders, "probe (ProbeEffect): shader 's' not found, not drawn\n"},
    {"findShader, a step", [](const LookupEffect& e) { return e.findShader("program", Missing::StepSkipped); },
     Shaders, "probe (ProbeEffect): shader 's' not found, that part is skipped\n"},
    {"findTexture, unused", [](const LookupEffect& e) { return e.findTexture("picture", Missing::Unused); },
     Textures, "probe (ProbeEffect): texture 't' not found, unused\n"},
    {"findObject", [](const LookupEffect& e) { return e.findObject("scene"); },
     Objects, "probe (ProbeEffect): object 'o' not found, not drawn\n"},
    {"findFramebuffer", [](const LookupEffect& e) { return e.findFramebuffer("target"); },
     Framebuffers, fboLine + "probe (ProbeEffect): framebuffer 'f' not found, not drawn\n"},
    {"shaderNamed, own word",
     [](const LookupEffect& e) { return e.shaderNamed("s", Missing::Unused, "shader program"); },
     Shaders, "probe (ProbeEffect): shader program 's' not found, unused\n"},
    {"textureNamed", [](const LookupEffect& e) { return e.textureNamed("t"); },
     Textures, "probe (ProbeEffect): texture 't' not found, not drawn\n"},
    {"objectNamed, own word", [](const LookupEffect& e) { return e.objectNamed("o", Missing::NotDrawn, "3D object"); },
     Objects, "probe (ProbeEffect): 3D object 'o' not found, not drawn\n"},
    {"framebufferNamed, a step", [](const LookupEffect& e) { return e.framebufferNamed("f", Missing::StepSkipped); },
     Framebuffers, fboLine + "probe (ProbeEffect): framebuffer 'f' not found, that part is skipped\n"},
};

class EffectLookup : public EffectHarness {
protected:
    // Parameter name to resource name: findShader("program") reads "s" here and then asks the
    // shader pool for "s".
    const Settings namesOfAll = {{"program", "s"}, {"picture", "t"}, {"scene", "o"}, {"target", "f"}};
};

TEST_F(EffectLookup, FindsWhatThePoolsHoldWithoutAWord) {
    // The order must follow the Pool enumerators, because lookup.pool is the index: a Textures row
    // compares with held[1]. The null at Objects is filled in below, once the scene exists.
    const void* held[] = {  // by Pool
        addShader("s", "void main() { gl_Position = gl_Vertex; }", "void main() { gl_FragColor = vec4(1.0); }"),
        addTexture("t", 1, 1, {{255, 255, 255, 255}}),
        nullptr,
        addFBO("f", 4, 4),
    };
    auto object = std::make_unique<Scene>();
    // Taken before the move, which leaves the unique_ptr empty.
    held[2] = object.get();
    objects.add("o", std::move(object));
    const LookupEffect& effect = makeEffect<LookupEffect>("probe", "ProbeEffect", namesOfAll);
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.call);
        // A new capture for each row, so the text compared belongs to one lookup and excludes
        // whatever was printed while the effect was made.
        CaptureLog log;
        EXPECT_EQ(lookup.find(effect), held[lookup.pool]);
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(EffectLookup, NamesWhatThePoolsLackInOneLine) {
    // The same settings as above, but nothing was added: each test gets a new fixture, so the
    // pools start empty.
    const LookupEffect& effect = makeEffect<LookupEffect>("probe", "ProbeEffect", namesOfAll);
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.call);
        CaptureLog log;
        EXPECT_EQ(lookup.find(effect), nullptr);
        // Compares the whole text, so an additional line or a second report fails as well.
        EXPECT_EQ(log.text(), lookup.missingReport);
    }
}

// A parameter the block does not set reads as "NULL", the name reported.
TEST_F(EffectLookup, AnUnsetParameterIsLookedUpAsNull) {
    // Stored under the literal name "NULL", so the unset "program" finds it. The texture pool has
    // no such entry, so the same name misses there and gives the only line expected.
    addShader("NULL", "void main() { gl_Position = gl_Vertex; }", "void main() { gl_FragColor = vec4(1.0); }");
    const LookupEffect& effect = makeEffect<LookupEffect>("probe", "ProbeEffect");
    CaptureLog log;
    EXPECT_NE(effect.findShader("program"), nullptr);
    EXPECT_EQ(effect.findTexture("picture"), nullptr);
    EXPECT_EQ(log.text(), "probe (ProbeEffect): texture 'NULL' not found, not drawn\n");
}

// Another instance is found by its name; the instance itself and a name
// the pool lacks are both missing steps.
TEST_F(EffectLookup, AnotherInstanceButNeverItself) {
    Effect& other = addPoolEffect<Effect>("other");
    // Added to the effect pool, unlike with makeEffect, so that "probe" really is there to be
    // found and the null below comes from refusing the instance itself.
    const LookupEffect& effect = addScriptInstance<LookupEffect>("probe", "ProbeEffect");
    CaptureLog log;
    EXPECT_EQ(effect.findEffect("other"), &other);
    // "other" exists but is a plain Effect, so asking for a LookupEffect is a miss, reported like
    // an absent name.
    EXPECT_EQ(effect.findEffect<LookupEffect>("other"), nullptr);
    EXPECT_EQ(effect.findEffect("probe"), nullptr);
    EXPECT_EQ(effect.findEffect("absent"), nullptr);
    EXPECT_EQ(log.text(),
              "probe (ProbeEffect): effect 'other' not found, that part is skipped\n"
              "probe (ProbeEffect): effect 'probe' not found, that part is skipped\n"
              "probe (ProbeEffect): effect 'absent' not found, that part is skipped\n");
}

// Without a scene there is nothing to look in and nothing more to say.
TEST_F(EffectLookup, ANodeOfTheScene) {
    ObjectData data;
    // One node with an identity matrix is enough: "Pole" is the hit and "Flag" the miss.
    data.nodes.push_back({1, NodeRecord::Empty, 0, -1, "Pole", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1});
    Scene* scene = addObject("o", data);
    const LookupEffect& effect = makeEffect<LookupEffect>("probe", "ProbeEffect");
    CaptureLog log;
    EXPECT_EQ(effect.findNode(scene, "Pole"), scene->getNode("Pole"));
    // Rules out that the line above passed by comparing null with null.
    EXPECT_NE(effect.findNode(scene, "Pole"), nullptr);
    // Must stay silent: the expected log holds only the two lines for "Flag".
    EXPECT_EQ(effect.findNode(nullptr, "Pole"), nullptr);
    EXPECT_EQ(effect.findNode(scene, "Flag"), nullptr);
    EXPECT_EQ(effect.findNode(scene, "Flag", Missing::NotDrawn), nullptr);
    EXPECT_EQ(log.text(),
              "probe (ProbeEffect): node 'Flag' not found, that part is skipped\n"
              "probe (ProbeEffect): node 'Flag' not found, not drawn\n");
}

// An instance of another class than the effect uses counts as missing.
TEST_F(EffectLookup, AShaderInstanceOfTheCurrentCache) {
    // Adds nothing to its base; it only gives the lookup a type that the plain instance is not.
    class Coloured : public ShaderInstance {};
    // Kept so that the cache in place before the test can be put back at its end.
    ShaderCache* installed = ShaderCache::current();
    ShaderCache cache;
    auto* plain = new ShaderInstance();
    cache.add("plain", plain);
    ShaderCache::setCurrent(&cache);
    const LookupEffect& effect = makeEffect<LookupEffect>("probe", "ProbeEffect");
    CaptureLog log;
    EXPECT_EQ(effect.findShaderInstance<ShaderInstance>("plain", Missing::Unused), plain);
    // The name is in the cache but the type doesn't match. The third argument replaces "shader
    // instance" in the report.
    EXPECT_EQ(effect.findShaderInstance<Coloured>("plain", Missing::StepSkipped, "colour shader instance"), nullptr);
    EXPECT_EQ(effect.findShaderInstance<ShaderInstance>("absent", Missing::NotDrawn), nullptr);
    // With no current cache, even the name found above is missing, and is reported in the same
    // way.
    ShaderCache::setCurrent(nullptr);
    EXPECT_EQ(effect.findShaderInstance<ShaderInstance>("plain", Missing::Unused), nullptr);
    // Has to happen before the local cache goes out of scope, or the current pointer would refer
    // to a destroyed object.
    ShaderCache::setCurrent(installed);
    EXPECT_EQ(log.text(),
              "probe (ProbeEffect): colour shader instance 'plain' not found, that part is skipped\n"
              "probe (ProbeEffect): shader instance 'absent' not found, not drawn\n"
              "probe (ProbeEffect): shader instance 'plain' not found, unused\n");
}

}  // namespace
