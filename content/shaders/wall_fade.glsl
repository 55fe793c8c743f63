/* {
  "queue": 4000, "tags": {"RenderType": "Transparent"},
  "values": {"_Color": [0, 0, 0, 1], "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 8, "_Cull": 0}
} */
// Darkens the view, from the direction of the wall that the head leans into.
#include "shaders/common/transition.inc"

#ifdef FRAGMENT
uniform vec4 _FadeOutCenter;
uniform float _FadeOutPct;  // 0.6 with the wall far off, 1.6 when all is dark

void main() {
  float away = 0.5 - 0.5 * dot(normalize(direction), normalize(_FadeOutCenter.xyz + 1e-6));
  fragment = vec4(_Color.rgb, _Color.a * smoothstep(0.0, 0.2, (_FadeOutPct - 0.6) * 1.2 - away));
}
#endif
