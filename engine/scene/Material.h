// Material: the surface colours of a mesh and the name of its texture.
//
// The four colours sit back to back in one float block, followed directly by
// the shininess. apply() hands each colour to OpenGL as four floats starting
// at its group, so every colour's alpha is the first float of the next group
// (specular's alpha is the shininess). Keeping them in one array makes that
// reading well defined.
#pragma once

#include <string>

class Texture;

class Material {
public:
    Material() = default;

    // The shared red material used for nodes that have none.
    static Material& defaultMaterial();

    const std::string& getName() const { return name; }
    void setName(const std::string& text) { name = text; }

    void setAmbient(float r, float g, float b) { setGroup(Ambient, r, g, b); }
    void setDiffuse(float r, float g, float b) { setGroup(Diffuse, r, g, b); }
    void setEmission(float r, float g, float b) { setGroup(Emission, r, g, b); }
    void setSpecular(float r, float g, float b) { setGroup(Specular, r, g, b); }
    void setShininess(float value) { colours[Shininess] = value; }

    // Four floats each: the group and the first float after it.
    const float* ambient() const { return colours + Ambient; }
    const float* diffuse() const { return colours + Diffuse; }
    const float* emission() const { return colours + Emission; }
    const float* specular() const { return colours + Specular; }
    float shininess() const { return colours[Shininess]; }

    const std::string& getTextureName() const { return textureName; }
    void setTextureName(const std::string& text) { textureName = text; }
    Texture* getTexture() const { return texture; }
    void setTexture(Texture* value) { texture = value; }

    // Sets the fixed-function material of both faces.
    void apply() const;

private:
    enum Offset { Ambient = 0, Diffuse = 3, Emission = 6, Specular = 9, Shininess = 12 };

    void setGroup(int offset, float r, float g, float b);

    std::string name;
    float colours[13] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0.25f, 0.25f, 0.25f, 10};
    Texture* texture = nullptr;
    std::string textureName;
};
