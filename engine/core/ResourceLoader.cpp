/*
 * Takes a demo from its script to a running state and down again, with the steps meeting in the
 * statics of VKNDemosys. createDataPools() makes the empty pools, parseScripts() supplies the
 * parameter collections, and openScreen() gives the GL context that loadResources() draws on.
 * createTrackData() needs the instances from createEffectObjects() and the framebuffers,
 * setupSound() needs the row rate kept by the tracks, and demoInit() needs the timer. A step that
 * can fail returns false through fail(), which keeps the text. deletePools() undoes the whole in
 * an order set by who points to whom.
 */
#include "core/ResourceLoader.h"

#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "core/OpenGLExtensions.h"
#include "core/ProgressBar.h"
#include "core/Screen.h"
#include "core/ShellQuote.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "resources/Binary.h"
#include "resources/DataAnimationPool.h"
#include "resources/DataBinaryPool.h"
#include "resources/DataFBOPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataPoolRegistry.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "resources/FileBuffer.h"
#include "resources/FrameBufferObject.h"
#include "resources/Image.h"
#include "resources/PicturePrefetch.h"
#include "resources/ResourceAccess.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"
#include "resources/Texture.h"
#include "scene/Animation.h"
#include "scene/AnimationFile.h"
#include "scene/ObjectFile.h"
#include "scene/Scene.h"
#include "script/DemoScriptParser.h"
#include "script/MethodCall.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"
#include "script/TimePosition.h"
#include "script/Tokenizer.h"
#include "time/DemoTime.h"
#include "time/FMODTimer.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"
#include "time/TrackStorage.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

// The path serves twice: parseScripts() reads the script from it, and writePackingScript()
// compares it with the default script's path to see whether a second script has to be packed.
ResourceLoader::ResourceLoader(const std::string& scriptPath) : scriptPath(scriptPath) {}

// Defined here, where DemoScriptParser is a complete type, as destroying the parser member needs.
ResourceLoader::~ResourceLoader() = default;

// Returns false in every case, so a caller can store the text and leave in one statement, "return
// fail(...)". A later failure replaces the earlier text, while ok stays false.
bool ResourceLoader::fail(const std::string& text) {
    message = text;
    ok = false;
    return false;
}

// Has to run before parseScripts(), which hands the template pool to the parser. Templates and
// instances are two pools of the same type: the first is looked up by class name, the second by
// the name of the script's block.
bool createDataPools() {
    Log() << "[Creating DataPools]";
    VKNDemosys::data = std::make_unique<DataPoolRegistry>();
    auto objects = std::make_unique<DataObjectPool>();
    auto textures = std::make_unique<DataTexturePool>();
    auto animations = std::make_unique<DataAnimationPool>();
    auto templates = std::make_unique<DataEffectPool>();
    auto instances = std::make_unique<DataEffectPool>();
    auto binaries = std::make_unique<DataBinaryPool>();
    auto shaders = std::make_unique<DataShaderPool>();
    auto fbos = std::make_unique<DataFBOPool>();
    // The statics take plain pointers before the unique_ptrs are moved into the registry, since
    // get() on a moved-from pointer would give null. They own nothing and are valid as long as the
    // registry keeps the pools.
    VKNDemosys::objectPool = objects.get();
    VKNDemosys::texturePool = textures.get();
    VKNDemosys::animationPool = animations.get();
    VKNDemosys::effectTemplatePool = templates.get();
    VKNDemosys::effectPool = instances.get();
    VKNDemosys::binaryPool = binaries.get();
    VKNDemosys::shaderPool = shaders.get();
    VKNDemosys::fboPool = fbos.get();
    Log() << "[Creating Pool objects]";
    DataPoolRegistry& registry = *VKNDemosys::data;
    registry.add("objectPool", std::move(objects));
    registry.add("texturePool", std::move(textures));
    registry.add("animationPool", std::move(animations));
    registry.add("effectTemplatePool", std::move(templates));
    // resetEffects() looks this pool up by the same text and casts the result to DataEffectPool,
    // so the name and the type must stay in step with it.
    registry.add("effectPool", std::move(instances));
    registry.add("binaryPool", std::move(binaries));
    registry.add("shaderPool", std::move(shaders));
    registry.add("fboPool", std::move(fbos));
    return true;
}

// ==== The script: the demoscript and its definitions, the effect objects, their init and the pools' end ====

bool ResourceLoader::parseScripts() {
    // The parser is kept as a member after this call and goes in deletePools(), ahead of the
    // template pool it was given.
    Log() << "[Creating DemoScriptParser]";
    parser = std::make_unique<DemoScriptParser>(scriptPath, VKNDemosys::effectTemplatePool);
    parser->setVerbose(parserVerbose);
    Log() << "[Parsing defaults]";
    parser->setUseDefaults(true);
    Log() << "[Parsing demoscript]";
    parser->parse();
    // A failed parse leaves before the collections are taken, so VKNDemosys::parameters and
    // effects are not replaced by a half-read script.
    if (!parser->isOk()) return fail(parser->getMessage());

    VKNDemosys::parameters = parser->takeCollection("system_parameters");
    VKNDemosys::effects = parser->takeCollection("effect_parameters");

    // Must follow the two takeCollection() calls, because the count reads VKNDemosys::parameters.
    // The 2 added here and the 1 inside the count stand for the steps that belong to no block
    // entry: createEffectObjects(), setupSound() and demoInit() each advance the bar once.
    const int32_t total = countLoadingSteps() + 2;
    // A production's own bar, installed earlier, keeps its size and place and is only told the
    // total. Without one a plain bar is made, centred at height 0.
    if (VKNDemosys::progressBar) {
        VKNDemosys::progressBar->setTotal(total);
    } else {
        VKNDemosys::setProgressBar(std::make_unique<ProgressBar>(0.09f, 1.2f, 0.0f, total));
    }
    return true;
}

// The sum starts at 1 with or without an "objects" block. With 4 objects and 10 graphics entries
// and no other block it is 4 + 1 + 10 = 15, and parseScripts() makes that a total of 17.
int32_t ResourceLoader::countLoadingSteps() const {
    const ParameterCollection& system = *VKNDemosys::parameters;
    int32_t steps = 1;
    if (const ParameterGroup* objects = system.get("objects")) steps = objects->count() + 1;
    for (const char* block : {"graphics", "animation", "binary", "framebuffers", "video"})
        if (const ParameterGroup* group = system.get(block)) steps += group->count();
    return steps;
}

// Makes one instance per effect block by cloning the template of the class the block names, so two
// blocks of one class get separate state. The instances are not initialised here:
// createTrackData() does that once the tracks exist.
bool ResourceLoader::createEffectObjects() {
    Log() << "[Create effect objects]";
    ParameterCollection& effects = *VKNDemosys::effects;
    for (int i = 0; i < effects.count(); ++i) {
        const std::string instanceName = effects.nameAt(i);
        ParameterGroup* group = effects.get(instanceName);
        const std::string className = group->get("class");
        Log() << "Creating instance of " << className;
        std::unique_ptr<Effect> instance = VKNDemosys::effectTemplatePool->get(className)->clone();
        // The instance keeps a plain pointer to its group, which the effects collection owns, so
        // that collection must outlive the pool. The group is set before declareTracks(), so the
        // declaration can already read the block's settings.
        instance->setParameterGroup(group);
        instance->declareTracks();
        VKNDemosys::effectPool->add(instanceName, std::move(instance));
    }
    VKNDemosys::advanceProgress();
    return true;
}

void ResourceLoader::demoInit() {
    if (verbose) Log() << "[Getting Startpos]";
    const TimePosition start = VKNDemosys::scriptStart();
    if (verbose) Log() << "startpos = " << start.format();
    // The clock is put at the start position before play() is called, so playback begins there and
    // not at zero. The timer must exist by now, which setupSound() sees to.
    VKNDemosys::timer->setTime(start.getTotal());
    VKNDemosys::advanceProgress();
    Log() << "[Demo Init]";
    // The same test for "1" as in setupSound(): play() is called just in the case where the
    // FMODTimer was made.
    if (VKNDemosys::systemBlock("sound").get("play") == "1") VKNDemosys::timer->play();
    SDL_ShowCursor(SDL_DISABLE);
    if (verbose) Log() << "[Demo Init END]";
}

// The log names the members in their usual order, but they are destroyed in
// the order of who points to whom: the track sets point to effects and
// framebuffer objects and the shader cache to shaders and textures, so both
// go first; the effects point to their parameter groups, so the collections
// leave their statics at their lines and are destroyed after the pools.
void ResourceLoader::deletePools() {
    // The parser was given a pointer to the template pool, so it goes before the pools do.
    parser.reset();
    VKNDemosys::progressBar.reset();
    // Moving the container out empties the static first, so code that runs during the destruction
    // finds no tracks there instead of a half-destroyed container.
    std::unique_ptr<TrackContainer> tracks = std::move(VKNDemosys::tracks);
    tracks.reset();
    VKNDemosys::setShaderCache(nullptr);
    Log() << "[Deleting Pools]";
    Log() << "delete VKNDemosys::parameters";
    // The collection lives on in this local until the end of the function: the move takes it out
    // of the static but destroys nothing yet.
    std::unique_ptr<ParameterCollection> parameters = std::move(VKNDemosys::parameters);
    Log() << "delete VKNDemosys::effects";
    std::unique_ptr<ParameterCollection> effects = std::move(VKNDemosys::effects);
    Log() << "delete VKNDemosys::data";
    VKNDemosys::data.reset();
    // The pool statics are plain pointers into the registry destroyed on the line above and would
    // dangle if they were left set.
    VKNDemosys::forgetPools();
    // The extensions exist only once openScreen() has got past opening the window, so a start-up
    // that ended sooner has nothing to delete or log here.
    if (VKNDemosys::glExtensions) {
        Log() << "delete VKNDemosys::glExtensions";
        VKNDemosys::glExtensions.reset();
    }
    Log() << "delete VKNDemosys::tracks";
    Log() << "delete VKNDemosys::timer";
    VKNDemosys::timer.reset();
    effects.reset();
    parameters.reset();
}

// ==== The screen ====

bool ResourceLoader::openScreen(ScreenSettings& settings, const std::string& title) {
    // The script's screen block and the settings passed in are merged item by item. The launcher's
    // choice of fullscreen wins over the script, the script's near and far planes replace the
    // settings whenever they are given, and size and samples come from the script just where the
    // settings hold 0.
    if (VKNDemosys::parameters->has("screen")) {
        const ParameterGroup& screen = *VKNDemosys::parameters->get("screen");
        if (screen.has("fullscreen") && !settings.fromLauncher) settings.fullscreen = toInt(screen.get("fullscreen")) != 0;
        if (screen.has("near")) settings.nearPlane = toFloat(screen.get("near"));
        if (screen.has("far")) settings.farPlane = toFloat(screen.get("far"));
        // One zero side is enough to replace both, so a size is never mixed from two sources:
        // 800x0 becomes the script's size when it gives width and height, and 640x480 when it
        // lacks either.
        if (settings.width == 0 || settings.height == 0) {
            Log() << "No screen mode set. Attempting to read from demoscript";
            if (screen.has("width") && screen.has("height")) {
                settings.width = toInt(screen.get("width"));
                settings.height = toInt(screen.get("height"));
            } else {
                Log() << "No screen mode defined in demoscript. Doing fallback screenmode.";
                settings.width = 640;
                settings.height = 480;
            }
        }
        // Zero samples counts as "not set", so a number chosen earlier is kept over the script's.
        if (settings.samples == 0 && screen.has("fsaa")) settings.samples = toInt(screen.get("fsaa"));
        Log() << "FSAASamples : " << settings.samples;
    }

    const bool opened = settings.fullscreen ? openFullscreen(settings) : openWindowed(settings, title);
    if (!opened) {
        return fail("Failed to open screen : " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                    VKNDemosys::systemMessage);
    }
    // From here on a GL context exists. The projection, the bar's setup() and the reading of the
    // extensions depend on it, so none of them can move above the opening of the window.
    settings.computeViewport();
    settings.applyProjection();
    if (VKNDemosys::progressBar) VKNDemosys::progressBar->setup();
    Log() << "[Supported OpenGL Extensions]";
    VKNDemosys::glExtensions = std::make_unique<OpenGLExtensions>();
    Log() << VKNDemosys::glExtensions->report();
    // The first picture of the loading screen. It follows setup(), so a derived bar has loaded
    // what it draws with.
    if (VKNDemosys::progressBar) VKNDemosys::progressBar->render();
    return true;
}

// ==== The resources: shaders, framebuffer objects, 3D objects, pictures, binary data, camera paths ====

namespace {

// The reload may run before any script was parsed.
const ParameterGroup* resourceBlock(const char* name) {
    // Null covers two cases, no parameters yet and no block of that name, and loadBlock() treats
    // both as nothing to load.
    return VKNDemosys::parameters ? VKNDemosys::parameters->get(name) : nullptr;
}

// Callers put the file name straight behind the result, with no separator added, so a path in the
// script has to end with its own slash: "gfx/" and "logo.png" give "gfx/logo.png".
std::string pathOf(const char* key) { return VKNDemosys::systemBlock("paths").get(key); }

std::vector<std::string> splitItems(const std::string& value) {
    Tokenizer tokens(value, ",");
    std::vector<std::string> items;
    while (tokens.hasMoreTokens()) items.push_back(tokens.nextToken());
    return items;
}

// A graphics entry is a file name, alone or followed by its texture target
// and mipmap words.
std::string graphicsFile(const std::string& value) {
    // "logo.png, GL_TEXTURE_2D, GEN_MIPMAP" gives "logo.png". A value of one item comes back
    // exactly as written.
    const std::vector<std::string> items = splitItems(value);
    return items.size() >= 2 ? items[0] : value;
}

// Every picture the graphics block names, in its order, to decode ahead.
std::vector<std::string> graphicsFiles(const ParameterGroup& block, const std::string& directory) {
    std::vector<std::string> files;
    // The path is put together just as loadGraphicsEntry() does it, directory first and then
    // graphicsFile(). The two must stay alike, since the picture is later asked for by that text.
    for (const auto& [alias, value] : block.getEntries()) files.push_back(directory + graphicsFile(value));
    return files;
}

// A framebuffer side: the word for the screen's size, or an integer text;
// either way it must be positive.
bool framebufferSide(const std::string& item, const char* word, int32_t screenSize, int32_t& size) {
    // Blanks around the item do not matter: " width " gives the screen's width and " 256 " gives
    // 256. A screen side of 0 is refused even when the word is right.
    const std::string text = trim(item);
    if (text == word) {
        size = screenSize;
        return size > 0;
    }
    // The empty text and a lone minus sign are turned down by their own tests, so toInt() is given
    // neither. "0" and "-64" get past this line and fail the test for a positive size below.
    if (!isInteger(text) || text.empty() || text == "-") return false;
    size = toInt(text);
    return size > 0;
}

}  // namespace

bool ResourceLoader::loadResources() {
    // The || chain stops at the first loader that fails, so fail() keeps that loader's message and
    // the later ones do not run.
    if (!loadShaders() || !createFramebuffers() || !loadObjects() || !loadGraphics()) return false;
    // Objects get their textures and the shader cache its instances as soon as shaders, objects and textures are in.
    bindTexturesAndCache();
    return loadBinaryData() && loadAnimations();
}

// The walk shared by the resource loaders and the shader reload. A block that is absent counts as
// success, and start runs once before the first entry, and just when there is a block. The first
// entry that returns false ends the walk; entries already loaded stay in their pools, and the
// message is the callback's business.
bool ResourceLoader::loadBlock(const char* headline, const char* blockName, const char* noneLine,
                               const EntryLoader& loadEntry, const BlockStart& start) {
    Log() << headline;
    const ParameterGroup* block = resourceBlock(blockName);
    if (!block) {
        Log() << noneLine;
        return true;
    }
    if (start) start(*block);
    for (const auto& [alias, value] : block->getEntries())
        if (!loadEntry(alias, value)) return false;
    return true;
}

// Called from the start callback of loadBlock(), so the paths block is read and logged only when
// there are shaders to build. A reload before any script was parsed does not get here.
std::string ResourceLoader::shaderDirectory() {
    const std::string directory = pathOf("shaders");
    Log() << "Shader path = " << directory;
    return directory;
}

// Shared by the first load and the reload. loadShaders() has given up its ownership when it calls
// this, while reloadShaders() passes back a pointer it got from the pool itself. The program is
// used and unused once, so none is left bound afterwards.
void ResourceLoader::poolShader(const std::string& alias, Shader* program, bool report) {
    VKNDemosys::shaderPool->add(alias, program);
    if (report) Log() << "Adding shader '" << alias << "' = " << program->toString();
    program->use();
    program->unuse();
}

bool ResourceLoader::loadShaders() {
    ShaderBuilder builder;
    builder.setVerbose(verbose);
    // Still empty here. Both lambdas hold it by reference, and loadBlock() runs the start callback
    // before the first entry, so the path is in place when the first shader is built.
    std::string directory;
    const auto loadShader = [&](const std::string& alias, const std::string& value) {
        Log() << "-> Reloading " << value;
        // Held by a unique_ptr during the build, so a program that fails to build is destroyed and
        // does not reach the pool.
        auto shader = std::make_unique<Shader>();
        if (!builder.buildShader(*shader, directory, ShaderBuilder::parseDefinitionList(value)))
            return fail(builder.getMessage());
        poolShader(alias, shader.release(), verbose);
        return true;
    };
    return loadBlock("[Loading Shaders]", "shaders", "No shaders to load", loadShader,
                     [&](const ParameterGroup&) { directory = shaderDirectory(); });
}

bool ResourceLoader::createFramebuffers() {
    const auto create = [this](const std::string& alias, const std::string& value) {
        return createFramebuffer(alias, value);
    };
    return loadBlock("[Creating FramebufferObjects]", "framebuffers", "No framebuffers to create", create);
}

bool ResourceLoader::createFramebuffer(const std::string& alias, const std::string& value) {
    const ScreenSettings& screen = *VKNDemosys::screen;
    const std::vector<std::string> items = splitItems(value);
    // The upper limit also protects the table further down: with at most 5 items k stops at 4, and
    // expected[k - 2] stays within its three names.
    if (items.size() < 3 || items.size() > 5)
        return fail("Wrong number of parameters in framebuffer block\nFramebuffer: " + alias + "\ndefined as : " +
                    value + "\nValid syntax: width, height, COLOR_BUFFER [,DEPTH_BUFFER][,STENCIL_BUFFER]");
    // "Frambuffer" and "unsinged" are spelt as the messages always were: the
    // texts are part of what a script's author sees and tests match.
    int32_t width = 0;
    int32_t height = 0;
    if (!framebufferSide(items[0], "width", screen.width, width))
        return fail("Frambuffer width is not an int\nFBO: " + alias + "\nvalue : " + items[0] +
                    "\nValid syntax: 'width' or unsinged integer");
    if (!framebufferSide(items[1], "height", screen.height, height))
        return fail("Frambuffer height is not an int\nFBO: " + alias + "\nvalue : " + items[1] +
                    "\nValid syntax: 'height' or unsinged integer");
    // The buffer words have a fixed order, so each is compared with the one its place calls for.
    // "512, 512, COLOR_BUFFER, STENCIL_BUFFER" is refused, because the fourth item has to be
    // DEPTH_BUFFER; a stencil buffer can only be asked for together with depth.
    const char* expected[] = {"COLOR_BUFFER", "DEPTH_BUFFER", "STENCIL_BUFFER"};
    for (size_t k = 2; k < items.size(); ++k)
        if (trim(items[k]) != expected[k - 2])
            return fail("Wrong parameter for framebuffer '" + alias + "'\nvalue: '" + items[k] + "'\nexpected : '" +
                        expected[k - 2] + "'\n");
    // After the checks above the number of items tells the buffers: 3 is colour alone, 4 adds
    // depth, 5 adds depth and stencil.
    auto fbo = std::make_unique<FrameBufferObject>(width, height, items.size() >= 4, items.size() == 5);
    if (verbose)
        Log() << "Created '" << alias << "' with options '" << value << "' : object -> " << fbo->toString();
    // Cleared once before it goes to the pool, so the first effect that reads it does not find
    // undefined contents.
    fbo->bind();
    fbo->clear();
    fbo->unbind();
    // Both matrices are left at identity with GL_MODELVIEW selected, whatever was loaded before,
    // so code that follows cannot count on an earlier projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    VKNDemosys::fboPool->add(alias, std::move(fbo));
    return true;
}

bool ResourceLoader::loadObjects() {
    const std::string directory = pathOf("object");
    const auto loadObject = [&](const std::string& alias, const std::string& value) {
        // Items after the first are not used here. An empty value gives an empty file name, and
        // the reader then gets the bare directory.
        const std::vector<std::string> items = splitItems(value);
        const std::string file = items.empty() ? "" : items[0];
        Log() << "Loading : '" << directory << file;
        ObjectFile reader(directory + file);
        // The reader gets the script's graphics definitions and not textures, because
        // loadResources() loads the pictures after the objects. The textures themselves are
        // attached in bindTexturesAndCache().
        reader.setGraphicsSection(VKNDemosys::parameters->get("graphics"));
        std::unique_ptr<Scene> scene = reader.load();
        if (!scene) return fail(reader.getError());
        VKNDemosys::objectPool->add(alias, std::move(scene));
        VKNDemosys::advanceProgress();
        return true;
    };
    return loadBlock("[Loading 3D Objects]", "objects", "No objects", loadObject);
}

bool ResourceLoader::loadGraphics() {
    const std::string directory = pathOf("gfx");
    // Empty until decodeAhead runs. loadBlock() calls that before the first entry, so loadPicture
    // can dereference it unchecked. It lives until the function returns, which covers each take()
    // in the walk.
    std::optional<PicturePrefetch> pictures;
    const auto loadPicture = [&](const std::string& alias, const std::string& value) {
        if (!loadGraphicsEntry(directory, alias, value, *pictures)) return false;
        VKNDemosys::advanceProgress();
        return true;
    };
    const auto decodeAhead = [&](const ParameterGroup& block) {
        // The whole list is handed over at once, in the order in which the entries will ask for
        // the pictures.
        pictures.emplace(graphicsFiles(block, directory), getResourceMode());
    };
    return loadBlock("[Loading Graphics]", "graphics", "No texture data", loadPicture, decodeAhead);
}

bool ResourceLoader::loadGraphicsEntry(const std::string& directory, const std::string& alias, const std::string& value,
                                       PicturePrefetch& pictures) {
    const std::vector<std::string> items = splitItems(value);
    const std::string file = graphicsFile(value);
    // What a bare file name gets: a 2D texture without mipmaps. "noise.raw, GL_TEXTURE_3D" changes
    // the target, and a third item can add the mipmaps.
    GLenum target = GL_TEXTURE_2D;
    bool mipmap = false;
    if (items.size() >= 2) {
        const std::string targetName = trim(items[1]);
        if (targetName == "GL_TEXTURE_1D") {
            target = GL_TEXTURE_1D;
        } else if (targetName == "GL_TEXTURE_2D") {
            target = GL_TEXTURE_2D;
        } else if (targetName == "GL_TEXTURE_3D") {
            target = GL_TEXTURE_3D;
        } else {
            return fail("TexturePool: '" + file + "' using wrong texture parameter '" + items[1] +
                        "'\nOptions : GL_TEXTURE_1D/2D/3D");
        }
        if (items.size() == 3) {
            if (trim(items[2]) != "GEN_MIPMAP")
                return fail("TexturePool: '" + file + "' using wrong mipmap parameter '" + items[2] +
                            "'\nOptions : GEN_MIPMAPS");
            mipmap = true;
        }
    }
    // A file is loaded once. A further entry naming it succeeds without a new texture, and
    // loadGraphics() still advances the bar for it, so the count agrees with the block's entries.
    // The check comes after the words are read, so a wrong word is reported for a repeated file
    // too.
    if (VKNDemosys::texturePool->hasFile(file)) return true;
    Log() << "Load : " << directory << file;
    std::unique_ptr<Texture> texture = loadTexture(directory + file, pictures.take(directory + file), target, mipmap);
    if (!texture) return fail("Failed to load texture!\nFile : '" + directory + file + "'");
    // The name is stored without its directory, in the form hasFile() is asked with above;
    // writePackingScript() puts the gfx path back in front of the pool's names.
    texture->setFileName(file);
    VKNDemosys::texturePool->add(alias, std::move(texture));
    return true;
}

bool ResourceLoader::loadBinaryData() {
    const std::string directory = pathOf("misc");
    // The value is the file name as a whole: unlike graphics and objects it is not split at
    // commas. The same goes for the camera paths in loadAnimations(), which share the "misc"
    // directory.
    const auto loadBinary = [&](const std::string& alias, const std::string& file) {
        Log() << "Loading binary : '" << directory << file << "'";
        std::unique_ptr<Binary> binary = loadBinaryFile(directory + file);
        // The message's missing word ("Failed to binary data!") is as it always was.
        if (!binary) return fail("Failed to binary data!\nFile : '" + directory + file + "'");
        VKNDemosys::binaryPool->add(alias, std::move(binary));
        return true;
    };
    return loadBlock("[Loading Binary Data]", "binary", "No binary data", loadBinary);
}

bool ResourceLoader::loadAnimations() {
    const std::string directory = pathOf("misc");
    const auto loadAnimation = [&](const std::string& alias, const std::string& file) {
        AnimationFile reader(directory + file);
        std::unique_ptr<Animation> animation = reader.load();
        // The reader's own error text is passed on, as in loadObjects(); binary data and pictures
        // get a message made here from the path.
        if (!animation) return fail(reader.getError());
        VKNDemosys::animationPool->add(alias, std::move(animation));
        Log() << "Loaded '" << directory << file << "' using alias " << alias;
        VKNDemosys::advanceProgress();
        return true;
    };
    return loadBlock("[Loading Animation Data]", "animation", "No animation data", loadAnimation);
}

// Runs between loadGraphics() and loadBinaryData(), since it needs the object and texture pools
// filled and the shaders built.
void ResourceLoader::bindTexturesAndCache() {
    for (int i = 0; i < VKNDemosys::objectPool->count(); ++i)
        VKNDemosys::objectPool->byIndex(i)->bindTextures(*VKNDemosys::texturePool);
    // A cache that is already installed is kept, and a plain one is made just when there is none.
    // In both cases createInstances() follows on whichever is current.
    if (!ShaderCache::current()) VKNDemosys::setShaderCache(std::make_unique<ShaderCache>());
    ShaderCache::current()->createInstances();
}

// ==== The tracks: the row rate, the compiled tracks and the instances they drive ====

namespace {

// Rows per second from the "system" block, DemoTime's default when it does not say.
int32_t scriptRowRate() {
    const ParameterGroup& system = VKNDemosys::systemBlock("system");
    return system.has("rowrate") ? toInt(system.get("rowrate")) : demo_time::defaultRowRate;
}

// Start keyframes draw into the framebuffer objects they name, when those exist.
FrameBufferObject* findTarget(const std::string& name) {
    return VKNDemosys::fboPool->hasFBO(name) ? VKNDemosys::fboPool->getFBO(name) : nullptr;
}

std::unique_ptr<TrackContainer> loadTracks(const std::string& directory) {
    TrackStorage storage(directory);
    // Set before buildContainer(), so that a framebuffer name found while the tracks are built can
    // be resolved through findTarget(). This is why createFramebuffers() has to come before the
    // tracks.
    storage.setTargetLookup(findTarget);
    std::vector<std::string> names;
    // The two lists run in parallel: names[i] belongs to instances[i], and buildContainer() is
    // given both. The instances are plain pointers into the effect pool.
    std::vector<Effect*> instances;
    for (const auto& [name, instance] : VKNDemosys::effectPool->entries()) {
        names.push_back(name);
        instances.push_back(instance.get());
    }
    Log() << "Loading track data from index file";
    return storage.buildContainer(names, instances);
}

// The block's "call" setting, checked by the parser against the class's
// declared methods, goes to the instance once it is initialised.
void callScriptMethod(const std::string& instanceName, Effect& instance) {
    const ParameterGroup* group = instance.getParameterGroup();
    // Most blocks need no call, so an instance without a group or without the setting is passed
    // over silently.
    if (!group || !group->has(MethodCall::settingKey)) return;
    MethodCall call;
    std::string reason;
    // A call that cannot be read is logged and left out. It does not fail the start-up, so the
    // demo runs on without it.
    if (!call.parse(group->get(MethodCall::settingKey), reason)) {
        Log() << instanceName << ": method call not made, " << reason;
        return;
    }
    instance.callMethod(call.getName(), call.toParameters());
}

}  // namespace

bool ResourceLoader::createTrackData() {
    Log() << "[Create track data]";
    const ParameterGroup& paths = VKNDemosys::systemBlock("paths");
    // An absent setting and an empty one are treated alike: both lead to the empty container
    // further down.
    const std::string directory = paths.has("tracks") ? paths.get("tracks") : "";
    // The clock and the tracks divide by the row rate and by 1000 / row rate.
    const int32_t rowRate = scriptRowRate();
    // Checked before the tracks are made, so a bad rate never reaches setRowRate() or the clock
    // that setupSound() builds from it. "rowrate = 0" ends here, which keeps the divisions from
    // dividing by zero.
    if (rowRate < demo_time::minRowRate || rowRate > demo_time::maxRowRate) {
        const std::string value = VKNDemosys::systemBlock("system").get("rowrate");
        return fail("Wrong row rate in the system block\nrowrate = " + value +
                    "\nValid: an integer from 1 to 1000 (rows per second)");
    }
    if (!directory.empty()) {
        VKNDemosys::tracks = loadTracks(directory);
    } else {
        Log() << "No track data location specified. Making dummy system.";
        VKNDemosys::tracks = std::make_unique<TrackContainer>();
    }
    // Set for loaded and empty containers alike. setupSound() reads the rate back from here, so
    // the clock and the tracks share one value.
    VKNDemosys::tracks->setRowRate(rowRate);

    Log() << "[Initializing Effect Instances]";
    // The tracks exist, with their rate, before the first init() runs. Each instance gets its
    // script call straight after its own init(), so the call can rely on that instance being
    // ready, but not on the ones later in the pool.
    for (const auto& [name, instance] : VKNDemosys::effectPool->entries()) {
        Log() << "-> Initializing " << name;
        instance->init();
        callScriptMethod(name, *instance);
    }
    if (!VKNDemosys::tracks->validate()) return fail("StartStop track data is inconsistent (see the lines above)");
    return true;
}

// ==== The music ====

bool ResourceLoader::setupSound() {
    // Has to follow createTrackData(), because the row rate is taken from the tracks. Without a
    // script-given track directory that still works, since the empty container carries the rate
    // too.
    Log() << "[Setting up sound]";
    const ParameterGroup& sound = VKNDemosys::systemBlock("sound");
    const std::string path = pathOf("sound") + sound.get("file");
    const int32_t rowRate = VKNDemosys::tracks->getRowRate();
    // Any value but "1", a missing setting included, gives a silent clock. The music file is not
    // opened then, so it need not exist.
    if (sound.get("play") == "1") {
        Log() << "Play : " << path;
        VKNDemosys::timer = std::make_unique<FMODTimer>(path, rowRate);
        // Only the sound timer can fail the start-up; the result of the plain timer's init() below
        // is not looked at.
        if (!VKNDemosys::timer->init()) return fail("Failed to load sound!\nFile : '" + path + "'");
    } else {
        VKNDemosys::timer = std::make_unique<Timer>(rowRate);
        VKNDemosys::timer->init();
    }
    VKNDemosys::advanceProgress();
    return true;
}

// ==== After the start-up: the resource report, reloads, effect resets and the packing script ====

void ResourceLoader::printResourceReport() const {
    const char* rule = "################################################################";
    Log() << rule;
    Log() << "# Resources                                                    #";
    Log() << rule;
    Log() << "--------------------- System parameters ------------------------";
    // Both parts are tested for null, so the report can be printed before the script is parsed or
    // after deletePools() and says "No Data" for what is not there.
    if (VKNDemosys::parameters) {
        Log::text(VKNDemosys::parameters->toString());
    } else {
        Log() << "No Data";
    }
    Log() << "--------------------- DataPools --------------------------------";
    if (VKNDemosys::data) {
        Log::text(VKNDemosys::data->toString());
    } else {
        Log() << "No Data";
    }
    Log() << rule;
}

// Rebuilds the programs in place: each Shader object stays the same, so the pointers held by the
// shader cache go on pointing to it. An error is logged and returned as false without fail(), so
// the loader's own state and message do not change.
bool ResourceLoader::reloadShaders() {
    ShaderBuilder builder;
    builder.setVerbose(verbose);
    std::string directory;
    const auto reloadShader = [&](const std::string& alias, const std::string& value) {
        const std::vector<std::string> items = ShaderBuilder::parseDefinitionList(value);
        Shader* shader = VKNDemosys::shaderPool->getShader(alias);
        // A program whose first build failed never reached the pool.
        if (!shader) return true;
        // The first program that does not compile ends the reload. Those before it in the block
        // already run their new code, and those after it keep the old.
        if (!builder.rebuildShader(*shader, directory, items)) {
            Log() << "Error while recompiling '" << (items.empty() ? "" : items[0]) << "' : ";
            Log() << builder.getMessage();
            return false;
        }
        poolShader(alias, shader, true);
        return true;
    };
    if (!loadBlock("[Reloading Shaders]", "shaders", "No shaders to re-load", reloadShader,
                   [&](const ParameterGroup&) { directory = shaderDirectory(); }))
        return false;
    Log() << "[Reloading Shaders] ... Done!";
    return true;
}

void ResourceLoader::resetEffects() {
    // Asks the registry and not the effectPool static, and copes with a registry that is not
    // there. The cast relies on the type createDataPools() registered under this name.
    auto* pool = static_cast<DataEffectPool*>(VKNDemosys::data ? VKNDemosys::data->get("effectPool") : nullptr);
    if (!pool || !VKNDemosys::effects) return;
    // Goes by the script's blocks, so the effects are reset in the collection's order; a block
    // whose instance is not in the pool is passed over.
    for (int i = 0; i < VKNDemosys::effects->count(); ++i) {
        if (Effect* instance = pool->get(VKNDemosys::effects->nameAt(i))) instance->reset();
    }
}

// Builds a shell script that packs what the demo reads at run time. The text is gathered in memory
// and written in one go at the end. Some names come from the script's blocks and others from live
// objects, the texture pool and the progress bar, so call it after loading and before
// deletePools().
bool ResourceLoader::writePackingScript(const std::string& archiver, const std::string& scriptFile) const {
    const std::string archive = "resources.7z";
    const std::string log = archive + ".log";
    // The old archive and log go first: the archiver's "a" command adds to an archive that exists,
    // and ">>" appends to the log, so a second run would otherwise keep entries from the first.
    std::string text = "rm -f " + shellQuote(archive) + "\n" + "rm -f " + shellQuote(log) + "\n";
    const auto add = [&](const std::string& path) {
        // One archiver call per path, each logged behind the last. Quoting lets a path with blanks
        // reach the archiver as one word. "-ms=off" turns solid mode off, so one file can be
        // unpacked without those packed before it, and "-mx=9" asks for the strongest compression.
        text += shellQuote(archiver) + " a -ms=off -mx=9 " + shellQuote(archive) + " " + shellQuote(path) + " >> " +
                shellQuote(log) + "\n";
    };
    // The entries' first items: the file names, without a shader's defines.
    const auto files = [](const char* block) {
        std::vector<std::string> names;
        // With no parameters or no such block the loop does not start and the list is empty, so
        // the callers need no test of their own.
        const ParameterGroup* group = VKNDemosys::parameters ? VKNDemosys::parameters->get(block) : nullptr;
        for (int i = 0; group && i < group->count(); ++i) {
            const std::vector<std::string> items = ShaderBuilder::parseDefinitionList(group->valueAt(i));
            names.push_back(items.empty() ? "" : items[0]);
        }
        return names;
    };
    const ParameterGroup& sound = VKNDemosys::systemBlock("sound");
    // The music is packed whenever the script names it, whether or not "play" is on.
    if (sound.has("file")) add(pathOf("sound") + sound.get("file"));
    add("resources/scripts/demoscript.txt");
    // The running script, when it is another one, so the archive can start it.
    if (scriptPath != "resources/scripts/demoscript.txt") add(scriptPath);
    // 7-Zip expands the wildcard itself, so it works quoted.
    add(pathOf("definition") + "*");
    // Taken from the pool and not from the graphics block, so the list holds the textures that
    // were really loaded.
    if (VKNDemosys::texturePool)
        for (const std::string& file : VKNDemosys::texturePool->fileNames()) add(pathOf("gfx") + file);
    for (const std::string& file : files("objects")) {
        add(pathOf("object") + file);
        // The keyframe file is optional and goes by the object's full name with ".kf" behind it:
        // "ship.3ds" looks for "ship.3ds.kf".
        if (fileExists(pathOf("object") + file + ".kf")) add(pathOf("object") + file + ".kf");
    }
    for (const std::string& file : files("animation")) add(pathOf("misc") + file);
    for (const std::string& file : files("binary")) add(pathOf("misc") + file);
    // Each program's included files follow its own two sources, each file once
    // in the whole script; they are read from the working directory, as the
    // archiver reads them.
    ShaderBuilder sources([](const std::string& name) { return loadTextFile(name, Files); });
    std::vector<std::string> included;
    for (const std::string& file : files("shaders")) {
        const std::string base = pathOf("shaders") + file;
        add(base + ".vert");
        add(base + ".frag");
        for (const std::string& source : sources.sourceFiles(pathOf("shaders"), file)) {
            // sourceFiles() may name the program's own two sources as well, and those were added
            // just above. What is left are includes, which several programs can share, so the list
            // remembers them across the programs.
            if (source == base + ".vert" || source == base + ".frag") continue;
            if (std::find(included.begin(), included.end(), source) != included.end()) continue;
            included.push_back(source);
            add(source);
        }
    }
    // Tested first because the tracks are optional, as in createTrackData(). The two names are
    // fixed, and the script gives just their directory.
    if (VKNDemosys::systemBlock("paths").has("tracks")) {
        add(pathOf("tracks") + "index.list");
        add(pathOf("tracks") + "track.data");
    }
    // The names are added as they stand, with no directory from the paths block, so a derived bar
    // has to list them as paths from the working directory.
    if (VKNDemosys::progressBar)
        for (const std::string& file : VKNDemosys::progressBar->getFileNames()) add(file);

    // The result of save() is the function's result, so a script that could not be written is
    // reported to the caller.
    FileBuffer script(scriptFile, FileBuffer::Write);
    script.appendString(text);
    return script.save();
}
