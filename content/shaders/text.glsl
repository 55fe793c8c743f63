/* {
  "queue": 3000,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_SpaceIndex": 0, "_Rim": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// The texture's alpha is a distance field, 0.5 on a glyph's outline, so edges are sharp at any size.
// Each pixel takes four samples spread over the part of the glyph that it covers, so that a stroke
// thinner than a pixel, as small text far off has, is drawn fainter rather than lost in places.
#include "shaders/common/flat.inc"

#ifdef FRAGMENT
uniform float _Rim;  // how far a dark rim reaches beyond the outline, 0 to 0.5

void main() {
  vec2 across = dFdx(texCoord) * 0.25;
  vec2 down = dFdy(texCoord) * 0.25;
  vec4 insides = vec4(texture(_MainTex, texCoord - across - down).a,
                      texture(_MainTex, texCoord + across - down).a,
                      texture(_MainTex, texCoord - across + down).a,
                      texture(_MainTex, texCoord + across + down).a) - 0.5;
  // A sample stands for a quarter of the pixel: half its width each way.
  float pixel = max(fwidth(texture(_MainTex, texCoord).a) * 0.5, 1e-4);
  float glyph = dot(clamp(insides / pixel + 0.5, 0.0, 1.0), vec4(0.25));
  float withRim = dot(clamp((insides + _Rim) / pixel + 0.5, 0.0, 1.0), vec4(0.25));
  fragment = vec4(tint.rgb * glyph / max(withRim, 1e-4), tint.a * withRim);
}
#endif
