// A meter face: flat colour shaded by how squarely it faces the viewer.
varying vec3 normal;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    gl_Position = ftransform();
}
