/* {
  "queue": 3000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_SpaceIndex": 0, "_Rim": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// The texture's alpha is a distance field, 0.5 on a glyph's outline, so edges are sharp at any size.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
uniform float _Rim;  // how far a dark rim reaches beyond the outline, 0 to 0.5

void main() {
  float inside = texture(_MainTex, texCoord).a - 0.5;
  float pixel = max(fwidth(inside), 1e-4);
  float glyph = clamp(inside / pixel + 0.5, 0.0, 1.0);
  float withRim = clamp((inside + _Rim) / pixel + 0.5, 0.0, 1.0);
  fragment = vec4(tint.rgb * glyph / max(withRim, 1e-4), tint.a * withRim);
}
#endif
