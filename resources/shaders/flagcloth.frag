// The logo on the processor-waved cloth, shaded by its folds; the vertex
// colour makes the pole, the knob and the ropes black.
uniform sampler2D texture;
uniform vec4 color;
varying vec3 eyePosition;

#include flagshade.glsl

void main()
{
    vec4 texel = texture2D(texture, gl_TexCoord[0].st);
    gl_FragColor = vec4(texel.rgb * foldShade(eyePosition), texel.a) * color * gl_Color;
}
