// A plume of point sprites streaming from its origin along "dir": every
// particle starts at its own time, leaves the origin in its own direction
// (the unit vectors the effect stored as positions), is carried along "dir"
// and drifts with its velocity over one life of "TimeCap" time units, swelling,
// cooling from white-hot to orange and fading out. "Time" grows by 10 per
// second; "alpha" is the plume's opacity.
uniform float Time;
uniform float PointSize;
uniform vec3 dir;
uniform float alpha;
uniform float TimeCap;
attribute vec3 Velocity;
attribute float StartTime;
varying vec4 colour;

void main()
{
    float life = mod(Time + StartTime, TimeCap) / TimeCap;
    vec3 position = gl_Vertex.xyz * (0.3 + 1.5 * life) + dir * life + Velocity * (life * 10.0);
    vec4 eye = gl_ModelViewMatrix * vec4(position, 1.0);
    gl_Position = gl_ProjectionMatrix * eye;
    float d = length(eye.xyz);
    gl_PointSize = PointSize * (1.0 - 0.5 * life) / sqrt(1.0 + 0.01 * d * d);
    gl_TexCoord[0] = vec4(0.0);
    vec3 hot = vec3(1.0, 0.92, 0.7);
    vec3 cool = vec3(1.0, 0.35, 0.08);
    colour = vec4(mix(hot, cool, life) * gl_Color.rgb, alpha * (1.0 - life));
}
