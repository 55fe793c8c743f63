/* {
  "queue": 3000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_SpaceIndex": 0, "_AlphaMod": 1, "_Round": 0, "_Hole": 0,
    "_OverrideVertexColor": [1, 1, 1, 1], "_OverrideVertexColorWeight": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// A flat sign that the game recolours. With "_Round" a quad shows as a disc, and "_Hole" is the
// share of its radius that is left open.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
uniform vec4 _OverrideVertexColor;
uniform float _OverrideVertexColorWeight, _AlphaMod, _Round, _Hole;

void main() {
  float radius = 2.0 * length(texCoord - 0.5);
  if (_Round > 0.5 && (radius > 1.0 || radius < _Hole)) discard;
  fragment = mix(tint, _OverrideVertexColor, _OverrideVertexColorWeight);
  fragment.a *= _AlphaMod;
}
#endif
