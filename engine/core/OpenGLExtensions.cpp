/*
 * Asks the driver for its extension names and limits once, in the constructor, which therefore
 * needs a current OpenGL context. Later calls work from these stored results. The limits sit in
 * one array for the whole program, so the object built last determines what every report shows.
 */
#include "core/OpenGLExtensions.h"

#include "core/GLError.h"
#include "core/Log.h"

#include <GL/glew.h>

#include <sstream>

namespace {

// Implementation values, in the order they are read and reported.
GLint implementationValues[8] = {};

const GLenum implementationQueries[8] = {
    GL_MAX_VERTEX_ATTRIBS,          GL_MAX_VERTEX_UNIFORM_COMPONENTS_ARB,   GL_MAX_VARYING_FLOATS_ARB,
    GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB, GL_MAX_TEXTURE_COORDS_ARB,
    GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB, GL_MAX_TEXTURE_SIZE};

// The first eight labels must follow the order of implementationQueries; the last two have no
// query and are reported as 0.
const char* const reportLabels[10] = {
    "GL_MAX_VERTEX_ATTRIBS ................... ", "GL_MAX_VERTEX_UNIFORM_COMPONENTS_ARB .... ",
    "GL_MAX_VARYING_FLOATS_ARB ............... ", "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB ... ",
    "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB . ", "GL_MAX_TEXTURE_COORDS_ARB ............... ",
    "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB .. ", "GL_MAX_TEXTURE_SIZE ..................... ",
    "GL_MAX_VERTEX_SHADER_INSTRUCTIONS_EXT ... ", "GL_MAX_FRAGMENT_LIGHTS_EXT .............. "};

}  // namespace

OpenGLExtensions::OpenGLExtensions() {
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    // A null answer from glGetString is read as an empty list, leaving no extension supported.
    std::istringstream names(text ? reinterpret_cast<const char*>(text) : "");
    std::string name;
    while (names >> name) supported.insert(name);
    for (int i = 0; i < 8; ++i) {
        // glGetIntegerv leaves its target alone when a query fails, so clearing it first makes an
        // unknown limit read 0.
        implementationValues[i] = 0;
        glGetIntegerv(implementationQueries[i], &implementationValues[i]);
    }
    // Takes errors raised by the queries off the queue here, so a later check does not blame them
    // on its own location.
    checkGLError("getImplementationIndependentAPIValues");
}

// The limits go straight to the log; the returned text holds only the extension names.
std::string OpenGLExtensions::report() const {
    Log() << "--- Implementation Independent API Values ---";
    for (int i = 0; i < 10; ++i) Log() << reportLabels[i] << (i < 8 ? implementationValues[i] : 0);
    Log() << "---------------------------------------------";
    std::string text;
    for (const std::string& extension : supported) text += extension + " ";
    return text + "\n";
}

bool OpenGLExtensions::checkRequired() {
    for (const std::string& name : required)
        if (!isSupported(name)) missing.push_back(name);
    return missing.empty();
}

// Lists what checkRequired collected, so that has to run first.
std::string OpenGLExtensions::missingReport() const {
    std::string text = "Error: Your OpenGL implementation is missing the following extensions :\n";
    for (const std::string& name : missing) text += " - " + name + "\n";
    return text;
}
