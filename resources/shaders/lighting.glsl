// Directional lighting shared by the lit programs. The scene's lights 0 to 3
// (its key, fill and top lights, switched on by the effect that draws it)
// shine on the diffuse colour; a dim violet sky light underneath keeps faces
// that no light reaches from going black.
const vec3 skyAmbient = vec3(0.16, 0.12, 0.22);

// The four lights' sum on a white surface facing along the normal.
vec3 lightSum(vec3 normal)
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        float facing = max(dot(normal, normalize(gl_LightSource[i].position.xyz)), 0.0);
        sum += gl_LightSource[i].diffuse.rgb * facing;
    }
    return sum;
}
