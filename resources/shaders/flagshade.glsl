// How much a fold of a flag cloth faces the eye, from 0.45 (edge on) to 1.
// The normal comes from the screen-space slopes of the eye position, so the
// cloths need no vertex normals.
float foldShade(vec3 eyePosition)
{
    vec3 normal = normalize(cross(dFdx(eyePosition), dFdy(eyePosition)));
    float facing = abs(dot(normal, normalize(-eyePosition)));
    return 0.45 + 0.55 * facing;
}
