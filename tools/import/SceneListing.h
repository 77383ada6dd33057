// SceneListing: what a model holds, as assimp read it, for --list: its
// nodes as a tree, meshes, materials, cameras, lights and animations.
#pragma once

#include <assimp/scene.h>

#include <string>

class SceneListing {
public:
    static std::string text(const aiScene& scene);

private:
    static void nodes(const aiNode& node, int depth, std::string& out);
    static void meshes(const aiScene& scene, std::string& out);
    static void materials(const aiScene& scene, std::string& out);
    static void cameras(const aiScene& scene, std::string& out);
    static void lights(const aiScene& scene, std::string& out);
    static void animations(const aiScene& scene, std::string& out);
};
