// A textured layer tinted and faded by the effect's colour (DisplayTexture).
uniform sampler2D tex;
uniform vec4 color;

void main()
{
    vec4 layer = texture2D(tex, gl_TexCoord[0].st) * color;
#ifdef OVER_CLEARED
    // Drawn without blending over a target cleared to transparent black: what
    // blending by the layer's alpha would leave there, in one write.
    layer = vec4(layer.rgb * layer.a, layer.a * layer.a);
#endif
    gl_FragColor = layer;
}
