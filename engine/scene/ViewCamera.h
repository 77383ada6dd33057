// ViewCamera: the process-wide fly camera an effect looks through. A camera
// path places it; apply() loads its view onto the model-view matrix and moves
// it by speed along its view direction.
#pragma once

#include "scene/Matrix4.h"
#include "scene/Vec3.h"

#include <string>

class ViewCamera {
public:
    static ViewCamera& instance();

    void setPosition(const Vec3& value) { position = value; }
    void setPitch(float degrees) { pitch = degrees; }
    void setHeading(float degrees) { heading = degrees; }
    void setSpeed(float value) { speed = value; }

    const Vec3& getPosition() const { return position; }
    const Vec3& getDirection() const { return direction; }

    // Multiplies the model-view matrix by the view.
    void apply();
    // The part of apply() that needs no OpenGL: computes the direction, moves
    // the position by speed along it and returns the view rotation.
    Matrix4 advance();

    // "Camera : [x,y,z], pitch = p, heading = h"
    std::string toString() const;
    void dump() const;

private:
    float pitch = 0;
    float heading = 0;
    float speed = 0;
    Vec3 direction{0, 0, -1};
    Vec3 position;
};
