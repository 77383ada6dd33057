/*
 * Holds one table of the production's effect classes and answers from it every question about
 * them: lookup by name, the list of names, the error text for an unknown name, the tracks a class
 * declares and the registration with the demo system. Each entry pairs descriptive text with a
 * function that builds the class, so listing needs no effect object, while registration and the
 * track query call that function. The table is constant once built, and its order is the order of
 * both the name list and the registration. It is built during static initialisation, so static
 * initialisers in other source files must not rely on it.
 */
#include "EffectCatalogue.h"

#include "arena/ArenaEffect.h"
#include "crowd/CrowdVUEffect.h"
#include "crowd/VolumMetersEffect.h"
#include "droids/FormationEffect.h"
#include "droids/MasterDroidEffect.h"
#include "flags/FlagEffect.h"
#include "glow/GlowEffect.h"
#include "glow/RadialBlurEffect.h"
#include "hud/HUDEffect.h"
#include "object/ObjectEffect.h"
#include "particles/ParticleBombEffect.h"
#include "particles/ParticleFormation.h"
#include "particles/ParticleSystemEffect.h"
#include "passes/BlendEffect.h"
#include "passes/CameraLensEffect.h"
#include "passes/CrossfadeEffect.h"
#include "passes/DisplayTexture.h"
#include "passes/DistortEffect.h"
#include "passes/FadeEffect.h"
#include "passes/LaplacianEffect.h"
#include "passes/LensEffect.h"
#include "passes/OverlayEffect.h"
#include "passes/PixelateEffect.h"
#include "sky/SkyboxEffect.h"
#include "sky/ZeppelinEffect.h"
#include "text/TextwriterEffect.h"

#include "core/Effect.h"
#include "core/VKNDemosys.h"

#include <algorithm>

namespace {

// Gives each class a plain function of one common signature, which is what lets an entry store it
// as a function pointer. The class must derive from Effect and be constructible without arguments.
// A new class joins the catalogue by an include and an entry naming its instantiation here; the
// queries below then pick it up unchanged. The lookups in an entry are only text as far as this
// code goes, so they have to be kept in step with the effect's own code by hand.
template <class E>
std::unique_ptr<Effect> make() {
    // The pointer to the concrete class converts to one to Effect on return, and ownership passes
    // to the caller.
    return std::make_unique<E>();
}

// In the fixed registration order of the production's effect classes.
const std::vector<EffectCatalogue::Entry> catalogue = {
    {"BlendEffect",
     "Two off-screen renderings blended through a shader at a fixed opacity "
     "(the buffers come from its setBuffers call).",
     {},
     make<BlendEffect>},
    {"GlowEffect",
     "Blurs an off-screen target with a kernel texture and lays it over the "
     "current target as a glow.",
     {},
     make<GlowEffect>},
    {"ParticleSystemEffect",
     "A free cloud of 100 point-sprite sparkles moved by the sprite program.",
     {},
     make<ParticleSystemEffect>},
    {"ArenaEffect",
     "The arena scene: its cameras, flags, jets, tanks, balloon and hover "
     "screen, with the effects drawn inside it.",
     {{"effect", "robotbomber"},
      {"effect", "skybox"},
      {"effect", "formations"},
      {"shader instance", "hover_screen_anim"},
      {"shader instance", "wheel_rotate_shader_instance"},
      {"shader instance", "red_glow_instance"},
      {"shader instance", "volumenter_instance_left"},
      {"shader instance", "volumenter_instance_right"},
      {"node", "Ballong"},
      {"node", "FlagPole1"},
      {"node", "FlagPole2"},
      {"texture", "ShieldDecal"},
      {"shader", "texture"},
      {"shader", "flag"},
      {"camera", "Camera"},
      {"camera", "FillerCam01"},
      {"camera", "FillerCam02"},
      {"camera", "CamCrowd"},
      {"camera", "CamCrowd2"},
      {"camera", "CamAbove"},
      {"camera", "CamTopToDroids"},
      {"camera", "CamFollowPlanes"},
      {"camera", "CamFlag"},
      {"camera", "CamRLogo"},
      {"camera", "CamDroid1"},
      {"camera", "CamDroid2"},
      {"camera", "CamDroid3"},
      {"camera", "GroundToSkyCam"},
      {"node", "Hoverscreen"},
      {"node", "TankBody"},
      {"shader", "particlesprite_stream"},
      {"texture", "Particle.png"},
      {"node", "Jet1"},
      {"node", "Jet2"},
      {"node", "Jet3"},
      {"node", "Jet4"},
      {"node", "Jet5"},
      {"node", "EngineLeft"},
      {"node", "EngineRight"}},
     make<ArenaEffect>},
    {"SkyboxEffect", "A textured cube around the camera, one picture per face.", {}, make<SkyboxEffect>},
    {"ParticleFormation",
     "A carpet of point sprites over a scene's floor, tinted by a turning "
     "overlay picture.",
     {{"node", "Floor"}, {"texture", "bender_overlay"}},
     make<ParticleFormation>},
    {"OverlayEffect",
     "A framed picture laid over everything, tinted and faded by its tracks.",
     {},
     make<OverlayEffect>},
    {"DistortEffect",
     "An analogue-television distortion of one of four off-screen renderings.",
     {{"framebuffer", "offscreen"},
      {"framebuffer", "offscreen2"},
      {"framebuffer", "offscreen3"},
      {"framebuffer", "offscreen4"}},
     make<DistortEffect>},
    {"FlagEffect", "Waving flags on poles, with the sky behind them.", {{"effect", "skybox"}}, make<FlagEffect>},
    {"FadeEffect", "Fades the whole target towards a colour, by a track or with the music.", {}, make<FadeEffect>},
    {"TextwriterEffect",
     "A terminal that types its text into a box of character cells, with a "
     "blinking cursor.",
     {},
     make<TextwriterEffect>},
    {"DisplayTexture",
     "One texture drawn as a layer: place, size, rotation, scrolling, opacity "
     "and jitter on tracks.",
     {},
     make<DisplayTexture>},
    {"LaplacianEffect",
     "The scanner look: the edges of an off-screen rendering, found and "
     "thickened.",
     {{"shader", "laplacian"}, {"shader", "dilate"}},
     make<LaplacianEffect>},
    {"LensEffect",
     "An off-screen rendering seen through a warping lens with a scrolling "
     "raster.",
     {{"shader", "lens"}},
     make<LensEffect>},
    {"CrowdVUEffect",
     "The crowd in the stands, moving to the music's spectrum, and its table "
     "of meters.",
     {{"shader instance", "crowd_shader_instance"},
      {"framebuffer object", "crowd_buffer"},
      {"shader program", "crowd_vu"},
      {"shader program", "tablefx"},
      {"texture", "tabletex"}},
     make<CrowdVUEffect>},
    {"VolumMetersEffect",
     "The arena's volume meter bars, raised by the music's spectrum.",
     {{"3D object", "arena"}, {"node", "Volumeters"}},
     make<VolumMetersEffect>},
    {"CameraLensEffect", "Draws nothing: sets the screen's field of view from its track.", {}, make<CameraLensEffect>},
    {"ParticleBombEffect",
     "The arena's two tanks aiming and firing tracers; drawn by the arena.",
     {{"object", "arena"},
      {"node", "TankBody"},
      {"node", "TankTurret"},
      {"node", "TankBarrel"},
      {"node", "TankBody2"},
      {"node", "TankTurret2"},
      {"node", "TankBarrel2"}},
     make<ParticleBombEffect>},
    {"HUDEffect", "A red head-up display of rulers, meters and a scope driven by the music.", {}, make<HUDEffect>},
    {"FormationEffect",
     "Droids copied from a 3D object and moved in formations.",
     {{"node", "Droid"}},
     make<FormationEffect>},
    {"MasterDroidEffect",
     "The master droid with its glowing parts.",
     {{"object", "master_droid"}, {"colour shader instance", "red_glow_instance"}, {"node", "GlowingParts"}},
     make<MasterDroidEffect>},
    {"RadialBlurEffect", "A zoom blur of an off-screen picture, for hits and transitions.", {}, make<RadialBlurEffect>},
    {"PixelateEffect", "An off-screen rendering as a mosaic of blocks.", {}, make<PixelateEffect>},
    {"ZeppelinEffect",
     "The zeppelin of the arena with its display, in front of the sky.",
     {{"object", "arena"},
      {"node", "Ballong"},
      {"node", "Display"},
      {"texture", "box_west"},
      {"scrolling shader instance", "hover_screen_anim"},
      {"effect", "skybox"}},
     make<ZeppelinEffect>},
    {"CrossfadeEffect", "Mixes two off-screen renderings by the weights on its tracks.", {}, make<CrossfadeEffect>},
    {"ObjectEffect", "Any 3D object of the pool, lit and textured, seen by a turning camera, its own camera or a path.",
     {}, make<ObjectEffect>},
};

}  // namespace

// Hands out the table itself and not a copy, so references and pointers to its entries stay good
// until the program's static objects are destroyed.
const std::vector<EffectCatalogue::Entry>& EffectCatalogue::entries() { return catalogue; }

// The match is exact, including upper and lower case: "GlowEffect" is found, "gloweffect" is not.
// The pointer refers into the table, so the caller must not delete it.
const EffectCatalogue::Entry* EffectCatalogue::find(const std::string& name) {
    // A linear search that stops at the first match, so if two entries shared a name the later one
    // could never be found here, though registration would still pass it on.
    const auto found =
        std::find_if(catalogue.begin(), catalogue.end(), [&name](const Entry& entry) { return entry.name == name; });
    // The end iterator refers to no entry and must not be dereferenced, so it is turned into a
    // null pointer that callers have to test for.
    return found == catalogue.end() ? nullptr : &*found;
}

std::string EffectCatalogue::names() {
    std::string text;
    // The separator goes in front of a name and depends on whether text is still empty, so there
    // is none before the first name or after the last: "BlendEffect", then "BlendEffect,
    // GlowEffect".
    for (const Entry& entry : catalogue) text += (text.empty() ? "" : ", ") + entry.name;
    return text;
}

// Only builds the message; it does not check that the name is really unknown, so the caller
// decides that first, for instance by a null result from find.
std::string EffectCatalogue::unknownClass(const std::string& name) {
    return "Unknown effect class '" + name + "'; the classes are: " + names();
}

// Asks a real object for its tracks, so the answer comes from the class's own declareTracks and
// the table needs no second list that could fall out of step. For CameraLensEffect that is the
// single declaration "track_fov".
std::vector<std::string> EffectCatalogue::declaredTracks(const Entry& entry) {
    // The object made by the entry serves only as the source of the clone and is destroyed at the
    // end of this statement; the clone lives until the function returns.
    const std::unique_ptr<Effect> effect = entry.make()->clone();
    // Must run before the list is read. Init is not called, so the query does not depend on the
    // tracks or other resources that an effect looks up there.
    effect->declareTracks();
    // The result is returned by value, so it stays usable after the clone is destroyed on return.
    return effect->getDeclaredTracks();
}

// Builds one new object per entry on every call, so a second call would hand over a second full
// set under the same names.
void EffectCatalogue::registerAll(VKNDemosys& demosys) {
    // Release gives up ownership, so nothing here deletes the template afterwards; from this call
    // on the object is in the hands of the demo system as a raw pointer.
    for (const Entry& entry : catalogue) demosys.addEffectTemplate(entry.name, entry.make().release());
}
