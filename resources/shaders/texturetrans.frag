// A self-lit screen whose picture moves by "translate" (texture units).
uniform sampler2D texture;
uniform vec2 translate;

void main()
{
    gl_FragColor = texture2D(texture, gl_TexCoord[0].st + translate);
}
