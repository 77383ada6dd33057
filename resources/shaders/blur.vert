// One direction of the glow's separable blur (see blur.frag). The nine tap
// weights are the same for every pixel, so each corner reads them from the
// kernel texture, whose width spans -1 ... +1 radii, and hands them on
// normalised: the pixels only fetch and sum.
uniform sampler2D kernel;

varying vec4 weightsBefore;  // taps -4 ... -1
varying vec4 weightsAfter;   // taps +1 ... +4
varying float weightCentre;

float weight(float tap)
{
    return texture2DLod(kernel, vec2((tap / 4.0 + 1.0) * 0.5, 0.5), 0.0).r;
}

void main()
{
    vec4 before = vec4(weight(-4.0), weight(-3.0), weight(-2.0), weight(-1.0));
    vec4 after = vec4(weight(1.0), weight(2.0), weight(3.0), weight(4.0));
    float centre = weight(0.0);
    float total = dot(before, vec4(1.0)) + dot(after, vec4(1.0)) + centre;
    float scale = total > 0.0 ? 1.0 / total : 0.0;
    weightsBefore = before * scale;
    weightsAfter = after * scale;
    weightCentre = centre * scale;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
