// Edge finder: the Laplacian of the picture's brightness, strengthened by
// contrast, shown in the given colour; alpha carries the edge strength.
// Brightness is linear, so the neighbours are summed first and weighed once.
// The scanner look wants clear lines from soft, glowing pictures too, so the
// edge counts three times over before it is clamped.
uniform sampler2D Texture;
uniform float contrast;
uniform vec3 color;
uniform float viewportStep;

const float gain = 3.0;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 around = texture2D(Texture, uv + vec2(viewportStep, 0.0)).rgb +
                  texture2D(Texture, uv - vec2(viewportStep, 0.0)).rgb +
                  texture2D(Texture, uv + vec2(0.0, viewportStep)).rgb +
                  texture2D(Texture, uv - vec2(0.0, viewportStep)).rgb;
    vec3 difference = 4.0 * texture2D(Texture, uv).rgb - around;
    float edge = clamp(abs(dot(difference, vec3(0.299, 0.587, 0.114))) * contrast * gain, 0.0, 1.0);
    gl_FragColor = vec4(color * edge, edge);
}
