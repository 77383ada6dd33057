#include "core/GLError.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <iostream>

bool checkGLError(const std::string& location) {
    GLenum code = glGetError();
    const bool clean = code == GL_NO_ERROR;
    while (code != GL_NO_ERROR) {
        std::cout << "[GL_ERROR LOCATION = '" << location << "']" << std::endl;
        const GLubyte* text = gluErrorString(code);
        if (text) {
            std::cout << "[GL_ERROR CODE " << code << "] '" << reinterpret_cast<const char*>(text) << "' in ->"
                      << std::endl;
        } else {
            std::cout << "[GL_ERROR CODE UNKNOWN]" << std::endl;
        }
        code = glGetError();
    }
    return clean;
}
