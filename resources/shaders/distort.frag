#version 130
// An analogue television with bad reception: rolling bands (Texture1, a
// column of horizontal stripes) tear the lines sideways and brighten them,
// and grain (Texture2) flickers over the picture (Texture0). The clocks
// NoiseFrame and hNoiseFrame count seconds; the speeds scale them.
// The torn picture and the grain are read as whole texels, unfiltered: a
// tear moves whole pixels and grain is grain, at a quarter of the work of a
// filtered read. The bands stay filtered: they are magnified and soft.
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
    ivec2 pictureSize = textureSize(Texture0, 0);
    vec3 picture = texelFetch(Texture0, clamp(ivec2(uv * vec2(pictureSize)), ivec2(0), pictureSize - 1), 0).rgb;
    // Grain jumps to a new place NoiseRamp times per unit of NoiseSpeed.
    float jump = floor(NoiseFrame * NoiseSpeed * NoiseRamp);
    vec2 grainAt = uv * vec2(5.0, 2.8) + vec2(fract(jump * 0.6180), fract(jump * 0.3819));
    ivec2 grainSize = textureSize(Texture2, 0);
    float grain = texelFetch(Texture2, min(ivec2(fract(grainAt) * vec2(grainSize)), grainSize - 1), 0).r;
    vec3 colour = (picture - 0.5) * (1.0 + Contrast) + 0.5 + Brightness;
    colour += (grain - 0.5) * 0.25 + band * 0.12;
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
