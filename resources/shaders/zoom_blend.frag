// One pass of the zoom blur: the picture magnified about the centre by
// zoom_factor and faded by alpha. Where the picture is empty (alpha 0) the
// pass leaves the target alone, so bright parts smear outwards.
uniform sampler2D Texture;
uniform float zoom_factor;
uniform float alpha;

void main()
{
    vec2 st = (gl_TexCoord[0].st - 0.5) / zoom_factor + 0.5;
    vec4 texel = texture2D(Texture, st);
    gl_FragColor = vec4(texel.rgb, texel.a * clamp(alpha, 0.0, 1.0));
}
