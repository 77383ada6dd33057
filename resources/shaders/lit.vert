// Lit geometry: the lights are summed per vertex (the lights are directional
// and diffuse, so on the scene's flat faces this is exactly the per-pixel
// sum, and close to it on the curved ones, for a fraction of the cost); the
// position in eye space for per-pixel fog, and the texture coordinate.
#include lighting.glsl

varying vec3 light;
varying vec3 eyePosition;

void main()
{
    light = lightSum(normalize(gl_NormalMatrix * gl_Normal));
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
