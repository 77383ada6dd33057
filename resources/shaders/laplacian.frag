#version 130
// Edge finder: the Laplacian of the picture's brightness, strengthened by
// contrast, shown in the given colour; alpha carries the edge strength.
// The neighbours lie viewportStep (a texel of a 1024-wide picture) away,
// rounded to whole texels of this picture and at least one, so every read
// is one unfiltered texel; the edge is clamped like the picture's.
// Brightness is linear, so the neighbours are summed first and weighed once.
uniform sampler2D Texture;
uniform float contrast;
uniform vec3 color;
uniform float viewportStep;

vec3 texel(ivec2 at, ivec2 last)
{
    return texelFetch(Texture, clamp(at, ivec2(0), last), 0).rgb;
}

void main()
{
    ivec2 size = textureSize(Texture, 0);
    ivec2 last = size - 1;
    ivec2 at = ivec2(gl_TexCoord[0].st * vec2(size));
    ivec2 step = max(ivec2(viewportStep * vec2(size) + 0.5), ivec2(1));
    vec3 around = texel(at + ivec2(step.x, 0), last) + texel(at - ivec2(step.x, 0), last) +
                  texel(at + ivec2(0, step.y), last) + texel(at - ivec2(0, step.y), last);
    vec3 difference = 4.0 * texelFetch(Texture, at, 0).rgb - around;
    float edge = clamp(abs(dot(difference, vec3(0.299, 0.587, 0.114))) * contrast, 0.0, 1.0);
    gl_FragColor = vec4(color * edge, edge);
}
