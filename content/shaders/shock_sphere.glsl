/* {
  "queue": 3000, "tags": {"RenderType": "Transparent"},
  "values": {
    "_OverrideVertexColor": [1, 1, 1, 1], "_OverrideVertexColorWeight": 0, "_RimMultiplier": 1, "_BendKelp": 0.08,
    "_SrcBlend": 1, "_DstBlend": 1, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// The sphere of an electro pulse: it glows at its rim and wobbles by "_BendKelp".
#include "shaders/common/mesh.inc"

uniform vec4 _OverrideVertexColor;
uniform float _OverrideVertexColorWeight, _RimMultiplier, _BendKelp;

VARYING vec3 worldPosition, worldNormal;

#ifdef VERTEX
void main() {
  vec3 wobble = sin(position.yzx * 14.0 + vp_Time * 30.0) * _BendKelp * 0.5;
  worldPosition = (vp_ObjectToWorld * vec4(position + wobble, 1.0)).xyz;
  worldNormal = mat3(vp_ObjectToWorld) * normal;
  gl_Position = vp_WorldToClip * vec4(worldPosition, 1.0);
}
#else
void main() {
  float rim = 1.0 - abs(dot(normalize(worldNormal), normalize(vp_CameraPosition - worldPosition)));
  vec3 tint = mix(vec3(1.0), _OverrideVertexColor.rgb, _OverrideVertexColorWeight);
  fragment = vec4(tint * (0.08 + rim * rim * _RimMultiplier), 1.0);
}
#endif
