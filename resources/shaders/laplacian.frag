#version 130
// Edge finder: the Laplacian of the picture's brightness, strengthened by
// contrast, shown in the given colour; alpha carries the edge strength.
// Brightness is linear, so the neighbours are summed first and weighed once.
// The middle texel is read unfiltered: it lies under the pixel.
uniform sampler2D Texture;
uniform float contrast;
uniform vec3 color;
uniform float viewportStep;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 across = vec2(viewportStep, 0.0);
    vec2 down = vec2(0.0, viewportStep);
    vec3 around = texture2D(Texture, uv + across).rgb + texture2D(Texture, uv - across).rgb +
                  texture2D(Texture, uv + down).rgb + texture2D(Texture, uv - down).rgb;
    vec3 difference = 4.0 * texelFetch(Texture, ivec2(uv * vec2(textureSize(Texture, 0))), 0).rgb - around;
    float edge = clamp(abs(dot(difference, vec3(0.299, 0.587, 0.114))) * contrast, 0.0, 1.0);
    gl_FragColor = vec4(color * edge, edge);
}
