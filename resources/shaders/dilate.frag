// Thickens bright lines: the brightest of the pixel and its eight neighbours.
uniform sampler2D Texture;
uniform float viewportStep;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 brightest = vec4(0.0);
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            brightest = max(brightest, texture2D(Texture, uv + vec2(float(i), float(j)) * viewportStep));
        }
    }
    gl_FragColor = brightest;
}
