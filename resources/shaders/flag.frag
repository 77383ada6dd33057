// The logo on the shader-waved cloth, shaded by its folds.
uniform sampler2D texture;
uniform vec4 color;
varying vec3 eyePosition;

#include flagshade.glsl

void main()
{
    vec4 texel = texture2D(texture, gl_TexCoord[0].st);
    gl_FragColor = vec4(texel.rgb * foldShade(eyePosition), texel.a) * color;
}
