// A lens over the picture: the middle bulges towards the viewer by
// depth * multiplier / divider, the edges curve away, and a raster of fine
// lines (rasterSize2 wide) scrolls down with rasterScroll.
uniform sampler2D tex;
uniform float rasterScroll;
uniform float depth;
uniform float multiplier;
uniform float divider;
uniform float rasterSize2;

void main()
{
    vec2 centred = gl_TexCoord[0].st * 2.0 - 1.0;
    float strength = depth * multiplier / max(abs(divider), 0.001);
    vec2 uv = centred * (1.0 - strength * (1.0 - dot(centred, centred) * 0.5)) * 0.5 + 0.5;
    vec4 picture = texture2D(tex, uv);
    vec2 outside = abs(uv - 0.5);
    float inside = step(max(outside.x, outside.y), 0.5);
    // A triangle wave: cheaper than a sine on software renderers, and as soft.
    float line = 0.7 + 0.3 * abs(fract((uv.y + rasterScroll) * 115.0 / rasterSize2) * 2.0 - 1.0);
    gl_FragColor = vec4(picture.rgb * line * inside, 1.0);
}
