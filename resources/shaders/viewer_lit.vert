// The object viewer's program: per-pixel directional light from the scene's
// lights, the material's colours, and its texture when it has one.
#version 120

varying vec3 normal;
varying vec2 uv;

void main() {
    normal = gl_NormalMatrix * gl_Normal;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = ftransform();
}
