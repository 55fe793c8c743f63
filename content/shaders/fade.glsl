/* {
  "queue": 4000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [0, 0, 0, 0], "_Cutoff": 1,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 8, "_Cull": 1
  }
} */
// Covers the view by the alpha of "_Color", times "_Cutoff".
#include "shaders/common/transition.inc"

#ifdef FRAGMENT
void main() { fragment = vec4(_Color.rgb, _Color.a * _Cutoff); }
#endif
