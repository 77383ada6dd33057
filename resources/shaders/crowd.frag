// The crowd: a tribune's texture coordinates span the intensity map, one
// cell (texel) per spectator card. Each card is a small robot fan (a boxy
// head on broad shoulders) in one of four team colours picked by its cell;
// its texel of the map lights it, and its eyes glow even in the dark. The
// figure is drawn from the cell alone; the instance's sprite is not needed.
uniform sampler2D intensitymap;
uniform vec2 step;

// Signed distance to a box with rounded corners: negative inside.
float box(vec2 p, vec2 centre, vec2 size, float round)
{
    vec2 d = abs(p - centre) - size + round;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - round;
}

vec3 team(float pick)
{
    if (pick < 0.25) return vec3(0.42, 0.50, 0.66);
    if (pick < 0.5) return vec3(0.78, 0.45, 0.24);
    if (pick < 0.75) return vec3(0.66, 0.24, 0.27);
    return vec3(0.50, 0.52, 0.40);
}

void main()
{
    vec2 cell = gl_TexCoord[0].st * step;
    vec2 id = floor(cell);
    float intensity = texture2D(intensitymap, (id + 0.5) / step).r;
    vec2 p = fract(cell);
    float head = box(p, vec2(0.5, 0.72), vec2(0.18, 0.14), 0.05);
    float neck = box(p, vec2(0.5, 0.52), vec2(0.07, 0.08), 0.0);
    float body = box(p, vec2(0.5, 0.22), vec2(0.36, 0.26), 0.12);
    if (min(min(head, neck), body) > 0.0)
        discard;

    vec3 colour = team(fract(sin(dot(id, vec2(12.9898, 78.233))) * 43758.5453));
    // Lit from above: the head and the tops of the shoulders catch more.
    colour *= 0.75 + 0.35 * p.y;
    vec3 dim = colour * vec3(0.30, 0.26, 0.42);
    vec3 lit = colour * vec3(1.0, 0.91, 0.78) * 1.6;
    vec3 fan = mix(dim, lit, intensity);

    float eye = min(box(p, vec2(0.42, 0.74), vec2(0.045, 0.025), 0.0),
                    box(p, vec2(0.58, 0.74), vec2(0.045, 0.025), 0.0));
    vec3 glow = vec3(1.0, 0.55, 0.2) * (0.6 + 0.4 * intensity);
    gl_FragColor = vec4(eye < 0.0 ? glow : fan, 1.0);
}
