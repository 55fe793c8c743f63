/* {
  "queue": 3100,
  "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 0.15, 0.1, 0.8], "_SpaceIndex": 0,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// A ring on a quad that glows toward each hit. A hit is a direction in the quad's space, with one
// over its squared strength in w.
#include "shaders/common/mesh.inc"

VARYING vec2 fromCenter;

#ifdef VERTEX
void main() {
  fromCenter = 2.0 * position.xy;
  gl_Position = vp_WorldToClip * vec4(WorldPosition(), 1.0);
}
#else
uniform vec4 _Color;
uniform vec4 _damagePoints[3];

void main() {
  float glow = 0.0;
  for (int i = 0; i < 3; ++i) {
    vec3 away = vec3(normalize(fromCenter), 0.0) - _damagePoints[i].xyz;
    glow += exp(-(0.1 + dot(away, away)) * min(_damagePoints[i].w, 1.0) * 100.0);
  }
  float band = 1.0 - smoothstep(0.0, 0.15, abs(length(fromCenter) - 0.85));
  fragment = vec4(_Color.rgb, _Color.a * band * min(glow, 1.0));
}
#endif
