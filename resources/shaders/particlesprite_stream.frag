// One sprite of a plume: the particle picture tinted and faded by the plume.
// Point-sprite coordinate replacement fills in the texture coordinate.
uniform sampler2D particle;
varying vec4 colour;

void main()
{
    gl_FragColor = texture2D(particle, gl_TexCoord[0].st) * colour;
}
