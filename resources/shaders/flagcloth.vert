// The processor-waved flag cloth: the cloth arrives already in shape. The eye
// position goes on for the shading; the vertex colour lets the pole and the
// ropes come out black.
varying vec3 eyePosition;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_Position = ftransform();
}
