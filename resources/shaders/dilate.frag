// Thickens bright lines: the brightest of the pixel and its four neighbours.
uniform sampler2D Texture;
uniform float viewportStep;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 brightest = max(texture2D(Texture, uv),
                         max(max(texture2D(Texture, uv + vec2(viewportStep, 0.0)),
                                 texture2D(Texture, uv - vec2(viewportStep, 0.0))),
                             max(texture2D(Texture, uv + vec2(0.0, viewportStep)),
                                 texture2D(Texture, uv - vec2(0.0, viewportStep)))));
    gl_FragColor = brightest;
}
