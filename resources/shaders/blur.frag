// One direction of the glow's separable blur: horizontal, or vertical when
// VERTICAL is defined. Nine taps reach blur_radius texels to each side,
// weighed by the normalised kernel weights blur.vert reads, so the blur keeps
// the brightness.
uniform sampler2D source;
uniform float blur_radius;
uniform float texture_size;

varying vec4 weightsBefore;  // taps -4 ... -1
varying vec4 weightsAfter;   // taps +1 ... +4
varying float weightCentre;

#ifdef VERTICAL
const vec2 axis = vec2(0.0, 1.0);
#else
const vec2 axis = vec2(1.0, 0.0);
#endif

void main()
{
    vec2 centre = gl_TexCoord[0].st;
    vec2 tap = axis * (blur_radius / 4.0) / texture_size;
    gl_FragColor = texture2D(source, centre - 4.0 * tap) * weightsBefore.x +
                   texture2D(source, centre - 3.0 * tap) * weightsBefore.y +
                   texture2D(source, centre - 2.0 * tap) * weightsBefore.z +
                   texture2D(source, centre - tap) * weightsBefore.w +
                   texture2D(source, centre) * weightCentre +
                   texture2D(source, centre + tap) * weightsAfter.x +
                   texture2D(source, centre + 2.0 * tap) * weightsAfter.y +
                   texture2D(source, centre + 3.0 * tap) * weightsAfter.z +
                   texture2D(source, centre + 4.0 * tap) * weightsAfter.w;
}
