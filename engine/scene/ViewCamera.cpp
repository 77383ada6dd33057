/*
 * Turns pitch, heading and position into a view matrix and flies the camera forward; each call of
 * apply or advance moves it by one step of speed, so two calls in a frame move it twice.
 */
#include "scene/ViewCamera.h"

#include "core/Log.h"

#include <GL/glew.h>

#include <sstream>

ViewCamera& ViewCamera::instance() {
    static ViewCamera camera;
    return camera;
}

Matrix4 ViewCamera::advance() {
    const Matrix4 rotation =
        Matrix4::rotationX(Matrix4::radiansSingle(pitch)) * Matrix4::rotationY(Matrix4::radiansSingle(heading));
    // The forward axis (0, 0, -1) in world space: the transposed rotation's
    // third row, negated.
    direction = rotation.rigidInverse().rotate({0, 0, -1});
    // Moved before apply translates, so the view shows the new position: with zero angles and
    // speed 2, z drops by 2.
    position = {position.x + speed * direction.x, position.y + speed * direction.y, position.z + speed * direction.z};
    return rotation;
}

void ViewCamera::apply() {
    glMatrixMode(GL_MODELVIEW);
    const Matrix4 rotation = advance();
    glMultMatrixf(rotation.data());
    glTranslatef(-position.x, -position.y, -position.z);
}

std::string ViewCamera::toString() const {
    std::ostringstream out;
    out << "Camera : [" << position.x << "," << position.y << "," << position.z << "], pitch = " << pitch
        << ", heading = " << heading << "\n";
    return out.str();
}

void ViewCamera::dump() const {
    Log::text(toString());
}
