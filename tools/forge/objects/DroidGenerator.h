// DroidGenerator: the two robots.
//
// "droid" is the marching droid (about 300 triangles) as the subtree "Droid"
// (torso, limbs, dome and antennae) with the child "DroidGlow" (visor, chest
// lamp and antenna tips, in the material "RedGlow"): two nodes, since each
// of the 224 clones draws every node of the subtree. Every node keeps the identity transform and the vertices carry
// the parts' places, because the formation places each clone's whole subtree
// with one matrix. The droid faces +z; its feet are at y = -3.5 and its head
// tops out near y = 3, so at the formations' height of 3.5 it stands on the
// floor.
//
// "master_droid" is the same robot ten times the size and more finely made
// (about 3000 triangles), centred on the origin (y from about -32 to +32),
// facing +z, with its glowing seams, visor and core as the node
// "GlowingParts".
#pragma once

#include "forge/objects/SceneAssembler.h"

class DroidGenerator {
public:
    static SceneAssembler droid();
    static SceneAssembler masterDroid();

private:
    struct Detail {
        int segments;  // round parts' steps round
        int rings;     // the dome's steps up
        float bevel;   // relative to the droid's size
    };
    // The three part meshes of a droid scaled by size and lifted by lift.
    static void body(MeshBuilder& mesh, float size, float lift, const Detail& detail);
    static void joints(MeshBuilder& mesh, float size, float lift, const Detail& detail);
    static void head(MeshBuilder& mesh, float size, float lift, const Detail& detail);
    static void glow(MeshBuilder& mesh, float size, float lift, const Detail& detail);
    static void lights(SceneAssembler& scene);
};
