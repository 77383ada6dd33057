/*
 * Saves both matrices and loads identities; each begin needs its end, or the matrix stacks keep
 * growing.
 */
#include "core/DeviceSpace.h"

#include <GL/glew.h>

void DeviceSpace::begin() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void DeviceSpace::end() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
