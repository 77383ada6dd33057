// A plain texture: the picture as it is, for the shader cache's textured
// objects (which set no colour) and the sky box.
uniform sampler2D tex;

void main()
{
    gl_FragColor = texture2D(tex, gl_TexCoord[0].st);
}
