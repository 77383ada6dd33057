// Mosaic: num_pixels blocks across and down, each the colour at its middle.
uniform sampler2D tex;
uniform float num_pixels;

void main()
{
    float blocks = max(num_pixels, 1.0);
    vec2 uv = (floor(gl_TexCoord[0].st * blocks) + 0.5) / blocks;
    gl_FragColor = texture2D(tex, uv);
}
