/*
 * Compiles two GLSL stages, links them into one program and feeds that program its uniforms and
 * textures. Both stages pass through one shared compile step that stores the shader object in a
 * member, and linking attaches those two members, so both stages must be compiled first. A failed
 * step returns false and adds to the error log, while its GL object stays in the member until a
 * rebuild or the destructor deletes it. Every step that touches GL needs a current context.
 */
#include "resources/Shader.h"

#include "core/Log.h"
#include "resources/Texture.h"

#include <utility>
#include <vector>

namespace {

// The length GL reports includes the terminating null, so the buffer holds the whole log and the
// returned string ends at that null.
std::string shaderInfoLog(GLuint shaderId) {
    GLint length = 0;
    glGetShaderiv(shaderId, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return "";
    std::vector<GLchar> text(static_cast<size_t>(length));
    glGetShaderInfoLog(shaderId, length, nullptr, text.data());
    return text.data();
}

// Returns an empty string when the driver left no log, which link() relies on to put in its own
// text.
std::string programInfoLog(GLuint programId) {
    GLint length = 0;
    glGetProgramiv(programId, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return "";
    std::vector<GLchar> text(static_cast<size_t>(length));
    glGetProgramInfoLog(programId, length, nullptr, text.data());
    return text.data();
}

}  // namespace

// Detaching first lets glDeleteShader free the shaders at once instead of only flagging them. Ids
// that are still 0 are skipped, so a Shader that never built anything makes no GL call here.
Shader::~Shader() {
    if (programId != 0) {
        if (vertexShaderId != 0) glDetachShader(programId, vertexShaderId);
        if (fragmentShaderId != 0) glDetachShader(programId, fragmentShaderId);
    }
    if (vertexShaderId != 0) glDeleteShader(vertexShaderId);
    if (fragmentShaderId != 0) glDeleteShader(fragmentShaderId);
    if (programId != 0) glDeleteProgram(programId);
}

bool Shader::compile(GLenum type, const std::string& source, GLuint& shaderId) {
    // A shader still attached to the old program is only flagged here and
    // goes away with that program.
    if (shaderId != 0) glDeleteShader(shaderId);
    shaderId = glCreateShader(type);
    const GLchar* text = source.c_str();
    // The null length array makes GL read the text up to its terminating null. GL copies the text,
    // so the pointer only has to last for this call.
    glShaderSource(shaderId, 1, &text, nullptr);
    glCompileShader(shaderId);
    GLint status = GL_FALSE;
    glGetShaderiv(shaderId, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return true;
    errorLog += shaderInfoLog(shaderId);
    return false;
}

bool Shader::compileVertex(const std::string& source) {
    // The source is stored before compiling, so it can still be read back after a failure.
    vertexSource = source;
    return compile(GL_VERTEX_SHADER, source, vertexShaderId);
}

bool Shader::compileFragment(const std::string& source) {
    fragmentSource = source;
    return compile(GL_FRAGMENT_SHADER, source, fragmentShaderId);
}

bool Shader::link() {
    // The new program starts with default uniform values, so after a relink use() must be called
    // and the uniforms set again.
    if (programId != 0) glDeleteProgram(programId);
    programId = glCreateProgram();
    glAttachShader(programId, vertexShaderId);
    glAttachShader(programId, fragmentShaderId);
    glLinkProgram(programId);
    GLint status = GL_FALSE;
    glGetProgramiv(programId, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) return true;
    const std::string log = programInfoLog(programId);
    errorLog += log.empty() ? "Unknown error while linking shader pair" : log;
    return false;
}

// The error log is not swapped: each Shader keeps the history of its own failures.
void Shader::takeProgram(Shader& built) {
    std::swap(vertexSource, built.vertexSource);
    std::swap(fragmentSource, built.fragmentSource);
    std::swap(vertexShaderId, built.vertexShaderId);
    std::swap(fragmentShaderId, built.fragmentShaderId);
    std::swap(programId, built.programId);
}

void Shader::use() const { glUseProgram(programId); }

void Shader::unuse() const {
    glUseProgram(0);
    // Unit 0 comes last so that it is the one left active.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

GLint Shader::location(const std::string& name) const { return glGetUniformLocation(programId, name.c_str()); }

void Shader::setUniform1f(const std::string& name, float value) const {
    const GLint at = location(name);
    // GL also returns -1 for a uniform that is declared but that the linker dropped as unused.
    if (at < 0) {
        Log() << "Error: Uniform variable '" << name << "' not found!";
        return;
    }
    glUniform1f(at, value);
}

void Shader::setUniform2f(const std::string& name, float a, float b) const {
    const GLint at = location(name);
    if (at >= 0) glUniform2f(at, a, b);
}

void Shader::setUniform3f(const std::string& name, float a, float b, float c) const {
    const GLint at = location(name);
    if (at >= 0) glUniform3f(at, a, b, c);
}

void Shader::setUniform4f(const std::string& name, float a, float b, float c, float d) const {
    const GLint at = location(name);
    if (at >= 0) glUniform4f(at, a, b, c, d);
}

void Shader::setTexture(const std::string& name, const Texture* texture, int unit) const {
    if (!texture) return;
    // The unit must be active before bind(), which works on the active unit. For unit 2 this
    // selects GL_TEXTURE0 + 2, while the sampler below receives the plain number 2.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    texture->bind();
    const GLint at = location(name);
    if (at >= 0) glUniform1i(at, unit);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

void Shader::setTexture0(const std::string& name, const Texture* texture) const { setTexture(name, texture, 0); }
void Shader::setTexture1(const std::string& name, const Texture* texture) const { setTexture(name, texture, 1); }
void Shader::setTexture2(const std::string& name, const Texture* texture) const { setTexture(name, texture, 2); }

std::string Shader::toString() const {
    return "Shader(vshader size = " + std::to_string(vertexSource.size()) +
           ", fragshader size = " + std::to_string(fragmentSource.size()) + ", pref=" + std::to_string(programId) +
           ", vref=" + std::to_string(vertexShaderId) + ", fref=" + std::to_string(fragmentShaderId) + ")";
}
