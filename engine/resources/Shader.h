// Shader: one GLSL program built from a vertex and a fragment source, with
// uniform and sampler setters by name. Sources are assembled by ShaderBuilder;
// this class only compiles, links and drives the program.
//
// The setters act on the current program: call use() first. Uniform
// locations are looked up on every call.
#pragma once

#include <GL/glew.h>

#include <string>

class Texture;

class Shader {
public:
    Shader() = default;
    ~Shader();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Each compile or link replaces (and deletes) the object it made before,
    // so a shader can be rebuilt in place. Failures append the driver's info
    // log to the error log, which is never cleared.
    bool compileVertex(const std::string& source);
    bool compileFragment(const std::string& source);
    bool link();
    // Takes over the sources and GL objects of a freshly built shader, which
    // gets this one's old objects (and deletes them when it goes). Callers
    // that hold this Shader keep a working program through a rebuild.
    void takeProgram(Shader& built);
    void appendErrorLog(const std::string& text) { errorLog += text; }

    void use() const;
    // No program current; the 2D textures of units 1, 2 and 0 unbound, unit 0 active.
    void unuse() const;

    GLuint getProgramId() const { return programId; }
    std::string getErrorLog() const { return errorLog; }
    const std::string& getVertexSource() const { return vertexSource; }
    const std::string& getFragmentSource() const { return fragmentSource; }

    // Prints a line when the program has no such uniform.
    void setUniform1f(const std::string& name, float value) const;
    // These skip a missing uniform silently.
    void setUniform2f(const std::string& name, float a, float b) const;
    void setUniform3f(const std::string& name, float a, float b, float c) const;
    void setUniform4f(const std::string& name, float a, float b, float c, float d) const;
    // Binds the texture on unit N and points the sampler at it; unit 0 is
    // active again afterwards. A null texture (a failed lookup) sets nothing.
    void setTexture0(const std::string& name, const Texture* texture) const;
    void setTexture1(const std::string& name, const Texture* texture) const;
    void setTexture2(const std::string& name, const Texture* texture) const;

    std::string toString() const;

private:
    bool compile(GLenum type, const std::string& source, GLuint& shaderId);
    GLint location(const std::string& name) const;
    void setTexture(const std::string& name, const Texture* texture, int unit) const;

    std::string vertexSource;
    std::string fragmentSource;
    GLuint vertexShaderId = 0;
    GLuint fragmentShaderId = 0;
    GLuint programId = 0;
    std::string errorLog;
};
