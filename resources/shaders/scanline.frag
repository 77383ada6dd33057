// A textured layer seen on a cheap monitor: dark scan lines, a red cast and
// the effect's colour as fade.
uniform sampler2D tex;
uniform vec4 color;

#ifndef LINE_PERIOD
#define LINE_PERIOD 3.0
#endif

void main()
{
    vec4 texel = texture2D(tex, gl_TexCoord[0].st);
    float line = 0.75 + 0.25 * step(1.0, mod(gl_FragCoord.y, LINE_PERIOD));
    gl_FragColor = vec4(texel.rgb * vec3(1.0, 0.55, 0.5) * line, texel.a) * color;
}
