// The crowd's analyser: every column of the map reads its bar from the red
// byte of "vu_values" (0 to 2 x multiplier, so 32 is full height) and lights
// the rows whose centre lies below that height, in num_values steps.
uniform sampler2D vu_values;
uniform float num_values;
uniform float multiplier;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float level = texture2D(vu_values, vec2(uv.s, 0.5)).r * 255.0 / (2.0 * multiplier);
    // Whole steps only. The quarter and the hundredth keep values that land
    // exactly on a step, or a row centre exactly on the bar's top, from
    // rounding either way: such a row stays dark.
    float steps = floor(level * num_values + 0.25);
    float lit = uv.t * num_values + 0.01 < steps ? 1.0 : 0.0;
    gl_FragColor = vec4(lit, lit, lit, 1.0);
}
