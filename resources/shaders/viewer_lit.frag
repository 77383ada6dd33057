#version 120

uniform sampler2D texture;
uniform float textured;  // 1 when the material has a texture
uniform float lights;    // how many of GL_LIGHT0..3 the scene switched on

varying vec3 normal;
varying vec2 uv;

void main() {
    vec3 n = normalize(normal);
    if (!gl_FrontFacing) n = -n;
    vec3 surface = gl_FrontMaterial.diffuse.rgb;
    if (textured > 0.5) surface *= texture2D(texture, uv).rgb;
    vec3 light = vec3(0.16, 0.14, 0.2);
    for (int i = 0; i < 4; ++i) {
        if (float(i) >= lights) break;
        light += gl_LightSource[i].diffuse.rgb * max(dot(n, normalize(gl_LightSource[i].position.xyz)), 0.0);
    }
    gl_FragColor = vec4(surface * light, 1.0);
}
