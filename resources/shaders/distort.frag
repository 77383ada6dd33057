// An analogue television with bad reception: rolling bands (Texture1, a
// column of horizontal stripes) tear the lines sideways and brighten them,
// and grain (Texture2) flickers over the picture (Texture0). The clocks
// NoiseFrame and hNoiseFrame count seconds; the speeds scale them.
uniform sampler2D Texture0;
uniform sampler2D Texture1;
uniform sampler2D Texture2;
uniform float Brightness;
uniform float Contrast;
uniform float NoiseFrame;
uniform float NoiseSpeed;
uniform float NoiseRamp;
uniform float hNoiseFrame;
uniform float hNoiseSpeed;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // The bands roll down the screen, a tenth of its height per unit of speed and second.
    float band = texture2D(Texture1, vec2(0.5, uv.y - hNoiseFrame * hNoiseSpeed * 0.1)).r;
    uv.x += (band - 0.3) * 0.03;
    vec3 picture = texture2D(Texture0, uv).rgb;
    // Grain jumps to a new place NoiseRamp times per unit of NoiseSpeed.
    float jump = floor(NoiseFrame * NoiseSpeed * NoiseRamp);
    vec2 grainAt = uv * vec2(5.0, 2.8) + vec2(fract(jump * 0.6180), fract(jump * 0.3819));
    float grain = texture2D(Texture2, fract(grainAt)).r;
    vec3 colour = (picture - 0.5) * (1.0 + Contrast) + 0.5 + Brightness;
    colour += (grain - 0.5) * 0.25 + band * 0.12;
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
