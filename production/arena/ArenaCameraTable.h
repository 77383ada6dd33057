// ArenaCameraTable: the arena's eighteen camera set-ups and how the "cam.index"
// track picks one. Set-ups 1-10 and 14-16, 18 look through an animated
// camera of the arena object; 11, 12, 13 and 17 ride on a moving thing (the
// tank, the first jet, the first droid of the formations, the balloon). Any
// other value, 0 included, leaves the view as the frame set it. No OpenGL.
#pragma once

#include <array>

class ArenaCameraTable {
public:
    enum class Kind { None, SceneCamera, Attached };
    // What an attached view rides on.
    enum class Rider { Tank, Jet, Droid, Balloon };

    struct Shot {
        Kind kind = Kind::None;
        int camera = -1;             // index into cameraNames, for a scene camera
        Rider rider = Rider::Tank;   // for an attached view
    };

    static constexpr int cameraCount = 14;
    // The arena object's cameras, in the order the effect looks them up.
    static const std::array<const char*, cameraCount> cameraNames;

    // The set-up of a "cam.index" value: its integer part (12.7 is 12).
    static Shot select(float index);
};
