// A volume meter bar stretched upwards from its own origin by "scale".
uniform float scale;

varying vec3 normal;

void main()
{
    vec4 position = gl_Vertex;
    position.y *= scale;
    normal = gl_NormalMatrix * gl_Normal;
    gl_Position = gl_ModelViewProjectionMatrix * position;
}
