// One flat colour, for glowing parts and wireframes.
uniform vec4 color;

void main()
{
    gl_FragColor = color;
}
