// Two off-screen pictures mixed by their weights (a crossfade when the
// weights move in opposite directions).
uniform sampler2D buffer1;
uniform sampler2D buffer2;
uniform float buffer1_factor;
uniform float buffer2_factor;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = texture2D(buffer1, uv) * buffer1_factor + texture2D(buffer2, uv) * buffer2_factor;
}
