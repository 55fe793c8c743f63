/* {
  "queue": 3000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_SpaceIndex": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// The texture's alpha is how much of a pixel a glyph covers.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
void main() { fragment = vec4(tint.rgb, tint.a * texture(_MainTex, texCoord, -0.5).a); }
#endif
