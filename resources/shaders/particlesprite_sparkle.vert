// Sparks and plumes: each particle leaves its start position at its start
// time with its velocity (times SPREAD), falls a little and fades over its
// life, then starts again. Time grows by 10 per second. Sprites shrink with
// the distance d as PointSize / sqrt(1 + FALLOFF d^2).
uniform float Time;
uniform float PointSize;
attribute vec3 Velocity;
attribute float StartTime;
varying vec4 colour;

#ifndef SPREAD
#define SPREAD 1.0
#endif
#ifndef FALLOFF
#define FALLOFF 0.01
#endif

const float lifetime = 40.0;
const float gravity = 0.0005;

void main()
{
    float age = Time - StartTime;
    vec4 position = gl_Vertex;
    float life = 0.0;
    if (age >= 0.0) {
        age = mod(age, lifetime);
        position.xyz += Velocity * (age * SPREAD);
        position.y -= gravity * SPREAD * age * age;
        life = 1.0 - age / lifetime;
    }
    vec4 eye = gl_ModelViewMatrix * position;
    gl_Position = gl_ProjectionMatrix * eye;
    float d = length(eye.xyz);
    gl_PointSize = PointSize / sqrt(1.0 + FALLOFF * d * d);
    // Point-sprite coordinate replacement fills this in per fragment.
    gl_TexCoord[0] = vec4(0.0);
    colour = vec4(mix(vec3(1.0, 0.55, 0.16), gl_Color.rgb, 0.35), life);
}
