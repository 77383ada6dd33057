// The source picture laid over the destination picture with a fixed opacity.
uniform sampler2D source;
uniform sampler2D destination;
uniform float opacity;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 over = texture2D(source, uv).rgb;
    vec3 under = texture2D(destination, uv).rgb;
    gl_FragColor = vec4(mix(under, over, opacity), 1.0);
}
