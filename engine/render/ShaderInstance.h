// ShaderInstance: a shader program together with the per-draw state it needs.
// Holders (scene nodes, effects) call begin(material) before drawing geometry
// and end() after it. The base applies the material's colours to the
// fixed-function state and makes the program current; subclasses feed their
// own uniforms. The program belongs to the shader pool, never to the instance.
#pragma once

class Material;
class Shader;

class ShaderInstance {
public:
    ShaderInstance() = default;
    explicit ShaderInstance(Shader* shader) : shader(shader) {}
    virtual ~ShaderInstance() = default;

    ShaderInstance(const ShaderInstance&) = delete;
    ShaderInstance& operator=(const ShaderInstance&) = delete;

    // material may be null for instances that do not read it.
    virtual void begin(const Material* material);
    // No program current; texture units 1, 2 and 0 unbound.
    virtual void end();

    Shader* getShader() const { return shader; }

protected:
    // Binds the material's texture, if it has one, to the sampler "texture" on unit 0.
    void setMaterialTexture(const Material* material) const;

    Shader* shader = nullptr;
};
