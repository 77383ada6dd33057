// One direction of the glow's separable blur: horizontal, or vertical when
// VERTICAL is defined. Taps reach blur_radius texels to each side; each tap's
// weight comes from the kernel texture, whose width spans -1 ... +1 radii,
// and the weights are normalised so the blur keeps the brightness.
uniform sampler2D source;
uniform sampler2D kernel;
uniform float blur_radius;
uniform float texture_size;

#ifdef VERTICAL
const vec2 axis = vec2(0.0, 1.0);
#else
const vec2 axis = vec2(1.0, 0.0);
#endif

void main()
{
    vec2 centre = gl_TexCoord[0].st;
    vec2 texel = axis / texture_size;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (float offset = -blur_radius; offset <= blur_radius; offset += 1.0) {
        float weight = texture2D(kernel, vec2((offset / blur_radius + 1.0) * 0.5, 0.5)).r;
        sum += texture2D(source, centre + texel * offset) * weight;
        total += weight;
    }
    gl_FragColor = total > 0.0 ? sum / total : vec4(0.0);
}
