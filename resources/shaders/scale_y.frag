// Warm white while the bar is low, signal red as it shoots up.
uniform float scale;

varying vec3 normal;

const vec3 low = vec3(1.0, 0.91, 0.78);
const vec3 high = vec3(0.88, 0.13, 0.10);

void main()
{
    float facing = abs(normalize(normal).z);
    vec3 colour = mix(low, high, clamp((scale - 1.0) / 2.0, 0.0, 1.0));
    gl_FragColor = vec4(colour * (0.65 + 0.35 * facing), 1.0);
}
