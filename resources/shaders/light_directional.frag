// The material's colours under the scene's directional lights. With FOG
// defined, distance fades the surface into the dusk haze of the horizon.
#include lighting.glsl

varying vec3 light;
varying vec3 eyePosition;

#ifndef FOG_DENSITY
#define FOG_DENSITY 0.004
#endif

const vec3 horizonHaze = vec3(0.83, 0.46, 0.32);

void main()
{
    vec3 colour = skyAmbient * gl_FrontMaterial.ambient.rgb + gl_FrontMaterial.diffuse.rgb * light +
                  gl_FrontMaterial.emission.rgb;
#ifdef FOG
    float depth = length(eyePosition) * FOG_DENSITY;
    colour = mix(horizonHaze, colour, exp(-depth * depth));
#endif
    gl_FragColor = vec4(colour, 1.0);
}
