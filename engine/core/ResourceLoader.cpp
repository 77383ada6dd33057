#include "core/ResourceLoader.h"

#include "core/DataEffectPool.h"
#include "core/OpenGLExtensions.h"
#include "core/ProgressBar.h"
#include "core/Screen.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "resources/DataAnimationPool.h"
#include "resources/DataBinaryPool.h"
#include "resources/DataFBOPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataPoolRegistry.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "script/DemoScriptParser.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"
#include "script/TimePosition.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"

#include <SDL.h>

#include <iostream>

ResourceLoader::ResourceLoader(const std::string& scriptPath) : scriptPath(scriptPath) {}

ResourceLoader::~ResourceLoader() = default;

bool ResourceLoader::fail(const std::string& text) {
    message = text;
    ok = false;
    return false;
}

bool createDataPools() {
    std::cout << "[Creating DataPools]" << std::endl;
    VKNDemosys::data = std::make_unique<DataPoolRegistry>();
    auto objects = std::make_unique<DataObjectPool>();
    auto textures = std::make_unique<DataTexturePool>();
    auto animations = std::make_unique<DataAnimationPool>();
    auto templates = std::make_unique<DataEffectPool>();
    auto instances = std::make_unique<DataEffectPool>();
    auto binaries = std::make_unique<DataBinaryPool>();
    auto shaders = std::make_unique<DataShaderPool>();
    auto fbos = std::make_unique<DataFBOPool>();
    VKNDemosys::objectPool = objects.get();
    VKNDemosys::texturePool = textures.get();
    VKNDemosys::animationPool = animations.get();
    VKNDemosys::effectTemplatePool = templates.get();
    VKNDemosys::effectPool = instances.get();
    VKNDemosys::binaryPool = binaries.get();
    VKNDemosys::shaderPool = shaders.get();
    VKNDemosys::fboPool = fbos.get();
    std::cout << "[Creating Pool objects]" << std::endl;
    DataPoolRegistry& registry = *VKNDemosys::data;
    registry.add("objectPool", std::move(objects));
    registry.add("texturePool", std::move(textures));
    registry.add("animationPool", std::move(animations));
    registry.add("effectTemplatePool", std::move(templates));
    registry.add("effectPool", std::move(instances));
    registry.add("binaryPool", std::move(binaries));
    registry.add("shaderPool", std::move(shaders));
    registry.add("fboPool", std::move(fbos));
    return true;
}

bool ResourceLoader::parseScripts() {
    std::cout << "[Creating DemoScriptParser]" << std::endl;
    parser = std::make_unique<DemoScriptParser>(scriptPath, VKNDemosys::effectTemplatePool);
    std::cout << "[Parsing defaults]" << std::endl;
    parser->setUseDefaults(true);
    std::cout << "[Parsing demoscript]" << std::endl;
    parser->parse();
    if (!parser->isOk()) return fail(parser->getMessage());

    VKNDemosys::parameters = parser->takeCollection("system_parameters");
    VKNDemosys::effects = parser->takeCollection("effect_parameters");

    const int32_t total = countLoadingSteps() + 2;
    if (VKNDemosys::progressBar) {
        VKNDemosys::progressBar->setTotal(total);
    } else {
        VKNDemosys::setProgressBar(std::make_unique<ProgressBar>(0.09f, 1.2f, 0.0f, total));
    }
    return true;
}

int32_t ResourceLoader::countLoadingSteps() const {
    const ParameterCollection& system = *VKNDemosys::parameters;
    int32_t steps = 1;
    if (const ParameterGroup* objects = system.get("objects")) steps = objects->count() + 1;
    for (const char* block : {"graphics", "animation", "binary", "framebuffers", "video"})
        if (const ParameterGroup* group = system.get(block)) steps += group->count();
    return steps;
}

bool ResourceLoader::createEffectObjects() {
    std::cout << "[Create effect objects]" << std::endl;
    ParameterCollection& effects = *VKNDemosys::effects;
    for (int i = 0; i < effects.count(); ++i) {
        const std::string instanceName = effects.nameAt(i);
        ParameterGroup* group = effects.get(instanceName);
        const std::string className = group->get("class");
        std::cout << "Creating instance of " << className << std::endl;
        std::unique_ptr<Effect> instance = VKNDemosys::effectTemplatePool->get(className)->clone();
        instance->setParameterGroup(group);
        instance->declareTracks();
        VKNDemosys::effectPool->add(instanceName, std::move(instance));
    }
    VKNDemosys::advanceProgress();
    return true;
}

void ResourceLoader::demoInit() {
    if (verbose) std::cout << "[Getting Startpos]" << std::endl;
    TimePosition start;
    start.parse(VKNDemosys::systemBlock("system").get("start"));
    if (verbose) std::cout << "startpos = " << start.format() << std::endl;
    VKNDemosys::timer->setTime(start.getTotal());
    VKNDemosys::advanceProgress();
    std::cout << "[Demo Init]" << std::endl;
    if (VKNDemosys::systemBlock("sound").get("play") == "1") VKNDemosys::timer->play();
    SDL_ShowCursor(SDL_DISABLE);
    if (verbose) std::cout << "[Demo Init END]" << std::endl;
}

void ResourceLoader::deletePools() {
    parser.reset();
    VKNDemosys::progressBar.reset();
    std::cout << "[Deleting Pools]" << std::endl;
    std::cout << "delete VKNDemosys::parameters" << std::endl;
    VKNDemosys::parameters.reset();
    std::cout << "delete VKNDemosys::effects" << std::endl;
    VKNDemosys::effects.reset();
    std::cout << "delete VKNDemosys::data" << std::endl;
    VKNDemosys::data.reset();
    VKNDemosys::objectPool = nullptr;
    VKNDemosys::texturePool = nullptr;
    VKNDemosys::animationPool = nullptr;
    VKNDemosys::effectTemplatePool = nullptr;
    VKNDemosys::effectPool = nullptr;
    VKNDemosys::binaryPool = nullptr;
    VKNDemosys::shaderPool = nullptr;
    VKNDemosys::fboPool = nullptr;
    if (VKNDemosys::glExtensions) {
        std::cout << "delete VKNDemosys::glExtensions" << std::endl;
        VKNDemosys::glExtensions.reset();
    }
    std::cout << "delete VKNDemosys::tracks" << std::endl;
    VKNDemosys::tracks.reset();
    std::cout << "delete VKNDemosys::timer" << std::endl;
    VKNDemosys::timer.reset();
    VKNDemosys::shaderCache.reset();
}

bool ResourceLoader::openScreen(ScreenSettings& settings, const std::string& title) {
    if (VKNDemosys::parameters->has("screen")) {
        const ParameterGroup& screen = *VKNDemosys::parameters->get("screen");
        if (screen.has("fullscreen") && !settings.fromLauncher) settings.fullscreen = toInt(screen.get("fullscreen")) != 0;
        if (screen.has("near")) settings.nearPlane = toFloat(screen.get("near"));
        if (screen.has("far")) settings.farPlane = toFloat(screen.get("far"));
        if (settings.width == 0 || settings.height == 0) {
            std::cout << "No screen mode set. Attempting to read from demoscript" << std::endl;
            if (screen.has("width") && screen.has("height")) {
                settings.width = toInt(screen.get("width"));
                settings.height = toInt(screen.get("height"));
            } else {
                std::cout << "No screen mode defined in demoscript. Doing fallback screenmode." << std::endl;
                settings.width = 640;
                settings.height = 480;
            }
        }
        if (settings.samples == 0 && screen.has("fsaa")) settings.samples = toInt(screen.get("fsaa"));
        std::cout << "FSAASamples : " << settings.samples << std::endl;
    }

    const bool opened = settings.fullscreen ? openFullscreen(settings) : openWindowed(settings, title);
    if (!opened) {
        return fail("Failed to open screen : " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                    VKNDemosys::systemMessage);
    }
    settings.computeViewport();
    settings.applyProjection();
    if (VKNDemosys::progressBar) VKNDemosys::progressBar->setup();
    std::cout << "[Supported OpenGL Extensions]" << std::endl;
    VKNDemosys::glExtensions = std::make_unique<OpenGLExtensions>();
    std::cout << VKNDemosys::glExtensions->report() << std::endl;
    if (VKNDemosys::progressBar) VKNDemosys::progressBar->render();
    return true;
}
