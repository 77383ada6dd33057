// The glow's composite: the blurred picture laid over the sharp one in screen
// mode (1 - (1 - a)(1 - b)) at the given opacity, so light only adds.
uniform sampler2D destination;
uniform sampler2D source;
uniform float opacity;

void main()
{
    vec4 sharp = texture2D(destination, gl_TexCoord[0].st);
    vec4 glow = texture2D(source, gl_TexCoord[0].st) * opacity;
    gl_FragColor = vec4(1.0) - (vec4(1.0) - sharp) * (vec4(1.0) - glow);
}
