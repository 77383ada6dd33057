// A carpet sprite: the sprite's shape in the overlay's colour, signal red
// where the overlay is empty.
uniform sampler2D particle;
uniform sampler2D texture;
varying vec2 overlay;

void main()
{
    vec4 shape = texture2D(particle, gl_TexCoord[0].st);
    vec4 picture = texture2D(texture, overlay);
    vec3 tint = mix(vec3(0.88, 0.13, 0.10), picture.rgb, picture.a);
    gl_FragColor = vec4(tint, shape.a * 0.8);
}
