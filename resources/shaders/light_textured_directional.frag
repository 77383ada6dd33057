// The material's texture under the scene's directional lights.
#include lighting.glsl

uniform sampler2D texture;

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    vec4 texel = texture2D(texture, gl_TexCoord[0].st);
    vec3 light = directionalLight(normalize(normal), vec3(1.0), vec3(1.0));
    gl_FragColor = vec4(texel.rgb * light, 1.0);
}
