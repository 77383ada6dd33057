// ArenaAirships: the advertising balloon and the hovering screen.
//
// "Ballong" is the envelope (cigar along x, nose at +x) textured with
// "arena_balloon.png"; its children are the gondola, the fins and "Display",
// the LED screen on both flanks (with "DisplayFrame" behind it). Its animation runs over times 0 to 20, a
// slow drift above the right (+z) stands; time 0 is its start at
// (-140, 78, 104).
//
// "Hoverscreen" is the screen's frame, hovering round the middle of the floor
// over animation times 0 to 10 (a closed loop: time 10 equals time 0 with one
// full turn); "Screen" (front and back) is its child, and so are the two
// thruster pods "EngineLeft" and "EngineRight" under it.
//
// "Screen" and "Display" share one material on "arena_led.png": six frames
// stacked down the picture, each 0.140625 of its height, frame 0 at the top;
// both meshes show frame 0 (v from 0.859375 to 1) and a window 0.140625 wide
// in u, so stepping v by -0.140625 shows the next frame and moving u scrolls
// the greeting, which repeats seamlessly round the picture's width.
#pragma once

#include "forge/objects/SceneAssembler.h"

class ArenaAirships {
public:
    static constexpr float frameStep = 0.140625f;

    static void build(SceneAssembler& scene);

private:
    static void balloon(SceneAssembler& scene, int screenMaterial);
    static void hoverScreen(SceneAssembler& scene, int screenMaterial);
    // An LED panel of the given size in the plane at z, facing +z (side 1)
    // or -z (side -1), reading left to right as seen from that side.
    static void screenPanel(MeshBuilder& mesh, float width, float height, float z, float side);
};
