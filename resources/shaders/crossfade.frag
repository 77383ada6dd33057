#version 130
// Two off-screen pictures mixed by their weights (a crossfade when the
// weights move in opposite directions). Each fragment reads the texel under
// it without filtering: the pictures are drawn texel for pixel, where a
// filtered read gives the same colour at four times the cost.
uniform sampler2D buffer1;
uniform sampler2D buffer2;
uniform float buffer1_factor;
uniform float buffer2_factor;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 first = texelFetch(buffer1, ivec2(uv * vec2(textureSize(buffer1, 0))), 0);
    vec4 second = texelFetch(buffer2, ivec2(uv * vec2(textureSize(buffer2, 0))), 0);
    gl_FragColor = first * buffer1_factor + second * buffer2_factor;
}
