// The object viewer's program: the scene's directional lights on the
// material's colours, per vertex (the objects are flat-faced, so this is as
// good as per pixel and much cheaper on a software renderer), times the
// material's texture when it has one.
#version 120

uniform float lights;  // how many of GL_LIGHT0..3 the scene switched on

varying vec3 shade;
varying vec2 uv;

void main() {
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 light = vec3(0.16, 0.14, 0.2);
    for (int i = 0; i < 4; ++i) {
        if (float(i) >= lights) break;
        light += gl_LightSource[i].diffuse.rgb * max(dot(n, normalize(gl_LightSource[i].position.xyz)), 0.0);
    }
    shade = gl_FrontMaterial.diffuse.rgb * light;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = ftransform();
}
