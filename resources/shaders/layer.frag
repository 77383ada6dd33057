// A textured layer tinted and faded by the effect's colour (DisplayTexture).
uniform sampler2D tex;
uniform vec4 color;

void main()
{
    gl_FragColor = texture2D(tex, gl_TexCoord[0].st) * color;
}
