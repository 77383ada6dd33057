// A sparkle: the sprite tinted by the particle's colour, fading with its life.
uniform sampler2D particle;
varying vec4 colour;

void main()
{
    gl_FragColor = texture2D(particle, gl_TexCoord[0].st) * colour;
}
