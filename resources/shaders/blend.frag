#version 130
// The source picture laid over the destination picture with a fixed opacity.
// Each fragment reads the texels under it without filtering: the pictures
// are drawn texel for pixel, where a filtered read gives the same colour at
// four times the cost.
uniform sampler2D source;
uniform sampler2D destination;
uniform float opacity;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 over = texelFetch(source, ivec2(uv * vec2(textureSize(source, 0))), 0).rgb;
    vec3 under = texelFetch(destination, ivec2(uv * vec2(textureSize(destination, 0))), 0).rgb;
    gl_FragColor = vec4(mix(under, over, opacity), 1.0);
}
