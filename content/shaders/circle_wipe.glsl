/* {
  "queue": 4000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [0, 0, 0, 1], "_Cutoff": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 8, "_Cull": 1
  }
} */
// Leaves a round opening ahead, which closes as "_Cutoff" goes from 0 to 1.
#include "shaders/common/transition.inc"

#ifdef FRAGMENT
const float kWidestOpening = radians(70.0);
const float kEdge = radians(1.5);

void main() {
  float angle = atan(length(direction.xy), direction.z);
  float opening = (1.0 - _Cutoff) * kWidestOpening;
  float cover = smoothstep(opening - kEdge, opening, angle) * smoothstep(0.0, 0.05, _Cutoff);
  fragment = vec4(_Color.rgb, _Color.a * cover);
}
#endif
