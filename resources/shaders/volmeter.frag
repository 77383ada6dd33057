uniform vec4 color;

varying vec3 normal;

void main()
{
    float facing = abs(normalize(normal).z);
    gl_FragColor = vec4(color.rgb * (0.6 + 0.4 * facing), color.a);
}
