#version 120

uniform sampler2D texture;
uniform float textured;  // 1 when the material has a texture

varying vec3 shade;
varying vec2 uv;

void main() {
    vec3 colour = shade;
    if (textured > 0.5) colour *= texture2D(texture, uv).rgb;
    gl_FragColor = vec4(colour, 1.0);
}
