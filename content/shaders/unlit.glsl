/* {
  "tags": {"RenderType": "Opaque"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_AlphaClip": 0, "_Premultiply": 0, "_SpaceIndex": 0,
    "_SrcBlend": 1, "_DstBlend": 0, "_ZWrite": 1, "_ZTest": 4, "_Cull": 2
  }
} */
// Exactly its colour: no light and no fog.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
uniform float _AlphaClip, _Premultiply;

void main() {
  fragment = tint * texture(_MainTex, texCoord);
  if (fragment.a < _AlphaClip) discard;
  fragment.rgb *= mix(1.0, fragment.a, _Premultiply);
}
#endif
