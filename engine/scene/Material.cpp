/*
 * Stores colour groups in the shared float block and passes them to OpenGL.
 */
#include "scene/Material.h"

#include <GL/glew.h>

Material& Material::defaultMaterial() {
    static Material material;
    return material;
}

// Also changes the preceding group's alpha: setEmission(0.5, 0, 0) makes diffuse's alpha 0.5.
void Material::setGroup(int offset, float r, float g, float b) {
    colours[offset] = r;
    colours[offset + 1] = g;
    colours[offset + 2] = b;
}

void Material::apply() const {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess());
}
