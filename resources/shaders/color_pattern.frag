// A glowing colour crossed by fine scan bands that stay on the surface: the
// droids' visors.
uniform vec4 color;

varying vec3 objectPosition;

void main()
{
    float band = 0.7 + 0.3 * sin(objectPosition.y * 40.0);
    gl_FragColor = vec4(color.rgb * band, color.a);
}
