// A flat flag cloth waved on the graphics card. The grid lies at z = -1 with
// its pole at the right edge (x = +3); waves run from the pole to the free
// end (x = -3), growing with the distance from the pole, and move with the
// wave time "tel".
uniform float tel;
varying vec3 eyePosition;

void main()
{
    vec4 position = gl_Vertex;
    float reach = clamp((3.0 - position.x) / 6.0, 0.0, 1.0);
    float phase = position.x * 1.4 + position.y * 0.35 + tel * 6.2832;
    position.z += reach * 0.55 * sin(phase);
    position.y -= reach * reach * 0.35;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    eyePosition = vec3(gl_ModelViewMatrix * position);
    gl_Position = gl_ModelViewProjectionMatrix * position;
}
