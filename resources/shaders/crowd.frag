// The crowd: a tribune's texture coordinates span the intensity map, one
// cell (texel) per spectator card. Each card shows the whole sprite and is
// lit by its own texel; dark spectators keep a dim violet.
uniform sampler2D robot;
uniform sampler2D intensitymap;
uniform vec2 step;

void main()
{
    vec2 cell = gl_TexCoord[0].st * step;
    float intensity = texture2D(intensitymap, (floor(cell) + 0.5) / step).r;
    vec4 sprite = texture2D(robot, fract(cell));
    if (sprite.a < 0.3)
        discard;
    vec3 dim = sprite.rgb * vec3(0.30, 0.24, 0.42);
    vec3 lit = sprite.rgb * vec3(1.0, 0.91, 0.78) * 1.4;
    gl_FragColor = vec4(mix(dim, lit, intensity), 1.0);
}
