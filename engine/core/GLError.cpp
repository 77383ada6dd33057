/*
 * Reads OpenGL errors until none is left, logging each with the caller's location.
 */
#include "core/GLError.h"

#include "core/Log.h"

#include <GL/glew.h>
#include <GL/glu.h>

bool checkGLError(const std::string& location) {
    GLenum code = glGetError();
    // Kept from the first read, because the loop always ends with code at GL_NO_ERROR.
    const bool clean = code == GL_NO_ERROR;
    while (code != GL_NO_ERROR) {
        Log() << "[GL_ERROR LOCATION = '" << location << "']";
        const GLubyte* text = gluErrorString(code);
        if (text) {
            Log() << "[GL_ERROR CODE " << code << "] '" << reinterpret_cast<const char*>(text) << "' in ->";
        } else {
            Log() << "[GL_ERROR CODE UNKNOWN]";
        }
        code = glGetError();
    }
    return clean;
}
