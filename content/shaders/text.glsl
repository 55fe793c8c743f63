/* {
  "queue": 3000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_SpaceIndex": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// The texture's alpha is a distance field, 0.5 on a glyph's outline, so edges are sharp at any size.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
void main() {
  float inside = texture(_MainTex, texCoord).a - 0.5;
  float coverage = clamp(inside / max(fwidth(inside), 1e-4) + 0.5, 0.0, 1.0);
  fragment = vec4(tint.rgb, tint.a * coverage);
}
#endif
