// The 3D object reader on an object file and its ".kf" keyframe companion
// (the input holds both), with the scene built as the loader builds it; the
// vertex upload is left out, as it needs OpenGL.
#include "FuzzInput.h"
#include "render/MeshBuffer.h"
#include "resources/ResourceAccess.h"
#include "scene/MeshExpansion.h"
#include "scene/ObjectFile.h"
#include "scene/Scene.h"
#include "script/ParameterGroup.h"

#include <iostream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_input::enterScratchDirectory();
    setResourceMode(Files);
    std::cout.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_input::split(data, size, 2);
    fuzz_input::writeFile("object.obj", parts[0]);
    if (parts[1].empty()) {
        std::filesystem::remove("object.obj.kf");
    } else {
        fuzz_input::writeFile("object.obj.kf", parts[1]);
    }
    ParameterGroup graphics("graphics");
    ObjectFile file("object.obj");
    file.setGraphicsSection(&graphics);
    file.setMeshUpload([](MeshBuffer&, const ExpandedMesh&) {});
    std::unique_ptr<Scene> scene = file.load();
    return 0;
}
