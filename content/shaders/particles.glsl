/* {
  "queue": 3000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_Roundness": 1, "_Premultiply": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// Blended and two-sided. At "_Roundness" 1 a quad shows as a soft dot; at 0 it shows whole.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
uniform float _Roundness, _Premultiply;

void main() {
  fragment = tint * texture(_MainTex, texCoord);
  fragment.a *= 1.0 - _Roundness * smoothstep(0.2, 0.5, length(texCoord - 0.5));
  fragment.rgb *= mix(1.0, fragment.a, _Premultiply);
}
#endif
