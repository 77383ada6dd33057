// The droids' carpet: fixed sprites over the floor. Each sprite takes its
// colour from its place in the overlay picture, which turns with the texture
// matrix. Sprites shrink slowly with the distance, so the far carpet stays a
// carpet and not a haze of single pixels.
uniform float PointSize;
varying vec2 overlay;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = gl_ProjectionMatrix * eye;
    float d = length(eye.xyz);
    gl_PointSize = PointSize / (1.0 + 0.02 * d);
    // Point-sprite coordinate replacement fills this in per fragment.
    gl_TexCoord[0] = vec4(0.0);
    overlay = (gl_TextureMatrix[0] * gl_MultiTexCoord0).st;
}
