// Edge finder: the Laplacian of the picture's brightness, strengthened by
// contrast, shown in the given colour; alpha carries the edge strength.
uniform sampler2D Texture;
uniform float contrast;
uniform vec3 color;
uniform float viewportStep;

float brightness(vec2 at)
{
    return dot(texture2D(Texture, at).rgb, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float around = brightness(uv + vec2(viewportStep, 0.0)) + brightness(uv - vec2(viewportStep, 0.0)) +
                   brightness(uv + vec2(0.0, viewportStep)) + brightness(uv - vec2(0.0, viewportStep));
    float edge = clamp(abs(4.0 * brightness(uv) - around) * contrast, 0.0, 1.0);
    gl_FragColor = vec4(color * edge, edge);
}
