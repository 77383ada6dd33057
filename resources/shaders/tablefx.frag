// The crowd's table effect: the pattern "tex" scrolls sideways by "scroll";
// fxparam1 bends its rows into a wave whose count across the map is
// 1 + fxparam2.
uniform sampler2D tex;
uniform float scroll;
uniform float fxparam1;
uniform float fxparam2;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float wave = 0.5 * fxparam1 * sin((uv.s * (1.0 + fxparam2) + scroll) * 6.2831853);
    float value = texture2D(tex, vec2(uv.s + scroll, uv.t + wave)).r;
    gl_FragColor = vec4(value, value, value, 1.0);
}
