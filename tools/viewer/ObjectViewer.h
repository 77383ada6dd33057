// ObjectViewer: shows one object file as the production loads it (the
// engine's object reader, its scene graph and lights) for content authors:
// turning round the object's bounds, or through one of its cameras at an
// animation time; optionally with droid clones on a parade grid, as the
// formations place them. Needs a current OpenGL context.
#pragma once

#include "ViewerOptions.h"
#include "ViewerShader.h"

#include <map>
#include <memory>
#include <string>

class Scene;
class Shader;
class Texture;

class ObjectViewer {
public:
    explicit ObjectViewer(const ViewerOptions& options);
    ~ObjectViewer();

    // False with the reason in getMessage().
    bool load();
    // One frame at seconds since the start.
    void draw(float seconds);
    // The window's pixels as a PNG.
    bool saveShot(const std::string& path) const;

    const std::string& getMessage() const { return message; }
    // Reading the object file, building its scene and uploading its meshes.
    double objectLoadMs() const { return objectMs; }
    int triangleCount() const;

private:
    std::unique_ptr<Scene> loadScene(const std::string& path);
    bool loadProgram();
    void bindTextures(Scene& scene);
    void paradeDroids();
    void setView(float seconds);

    ViewerOptions options;
    std::string message;
    double objectMs = 0;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Scene> droids;
    std::unique_ptr<Shader> program;
    std::unique_ptr<ViewerShader> instance;
    std::map<std::string, std::unique_ptr<Texture>> textures;
};
