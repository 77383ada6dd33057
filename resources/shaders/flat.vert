// Unlit geometry: the position, the texture coordinate and the position in
// the object's own space for patterns that stay on the surface.
varying vec3 objectPosition;

void main()
{
    objectPosition = gl_Vertex.xyz;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
