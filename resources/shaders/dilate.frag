#version 130
// Thickens bright lines: the brightest of the pixel and its four neighbours,
// viewportStep (a texel of a 1024-wide picture) away, rounded to whole
// texels of this picture and at least one, so every read is one unfiltered
// texel; the edge is clamped like the picture's.
uniform sampler2D Texture;
uniform float viewportStep;

vec4 texel(ivec2 at, ivec2 last)
{
    return texelFetch(Texture, clamp(at, ivec2(0), last), 0);
}

void main()
{
    ivec2 size = textureSize(Texture, 0);
    ivec2 last = size - 1;
    ivec2 at = ivec2(gl_TexCoord[0].st * vec2(size));
    ivec2 step = max(ivec2(viewportStep * vec2(size) + 0.5), ivec2(1));
    vec4 brightest = max(texelFetch(Texture, at, 0),
                         max(max(texel(at + ivec2(step.x, 0), last), texel(at - ivec2(step.x, 0), last)),
                             max(texel(at + ivec2(0, step.y), last), texel(at - ivec2(0, step.y), last))));
    gl_FragColor = brightest;
}
