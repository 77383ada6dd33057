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
    float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0);
    float line = 0.85 + 0.15 * sin((uv.y + rasterScroll) * 720.0 / rasterSize2);
    gl_FragColor = vec4(picture.rgb * line * inside, 1.0);
}
