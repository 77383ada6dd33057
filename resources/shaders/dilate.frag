#version 130
// Thickens bright lines: the brightest of the pixel and its four neighbours.
// The pixel's own texel is read unfiltered: it lies under the pixel.
uniform sampler2D Texture;
uniform float viewportStep;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 brightest = max(texelFetch(Texture, ivec2(uv * vec2(textureSize(Texture, 0))), 0),
                         max(max(texture2D(Texture, uv + vec2(viewportStep, 0.0)),
                                 texture2D(Texture, uv - vec2(viewportStep, 0.0))),
                             max(texture2D(Texture, uv + vec2(0.0, viewportStep)),
                                 texture2D(Texture, uv - vec2(0.0, viewportStep)))));
    gl_FragColor = brightest;
}
