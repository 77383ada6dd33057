// The material's texture under the scene's directional lights.
#include lighting.glsl

uniform sampler2D texture;

varying vec3 light;

void main()
{
    vec4 texel = texture2D(texture, gl_TexCoord[0].st);
    gl_FragColor = vec4(texel.rgb * (skyAmbient + light), 1.0);
}
