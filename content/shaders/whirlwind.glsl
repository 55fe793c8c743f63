/* {
  "tags": {"RenderType": "Opaque"},
  "values": {"_LocalResetAmt": 0, "_SrcBlend": 1, "_DstBlend": 0, "_ZWrite": 1, "_ZTest": 4, "_Cull": 2}
} */
// The loading tunnel. Pieces that lie along the whirlwind's axis are spread out, flown past the
// camera and whirled round it. They shrink away with the reset amount.
#include "shaders/common/mesh.inc"

uniform vec4 _WhirlCenter, _WhirlwindAxis, _WhirlwindCrossAxis0, _WhirlwindCrossAxis1;
uniform float _WhirlwindInnerRadius, _WhirlwindOuterMinusInnerRadius, _LocalResetAmt;

VARYING vec3 worldPosition, tint;

#ifdef VERTEX
void main() {
  float place = dot(vp_ObjectToWorld[3].xyz - _WhirlCenter.xyz, _WhirlwindAxis.xyz);
  float seed = fract(sin(place * 91.7) * 4375.85);
  float halfLength = _WhirlCenter.w;
  float along = mod(place * halfLength - _WhirlwindCrossAxis0.w, 2.0 * halfLength) - halfLength;
  float angle = place * 47.0 + vp_Time * _WhirlwindCrossAxis1.w * (0.2 + 0.3 * seed);
  float radius = _WhirlwindInnerRadius + seed * _WhirlwindOuterMinusInnerRadius;
  vec3 outward = cos(angle) * _WhirlwindCrossAxis0.xyz + sin(angle) * _WhirlwindCrossAxis1.xyz;

  vec3 centre = _WhirlCenter.xyz + along * _WhirlwindAxis.xyz + radius * outward;
  worldPosition = centre + mat3(vp_ObjectToWorld) * position * (1.0 - _LocalResetAmt);
  float light = 0.7 + 0.3 * TransformNormal(vp_ObjectToWorld).y;
  tint = mix(vec3(1.0, 0.6, 0.35), vec3(0.4, 0.75, 1.0), seed) * light;
  gl_Position = vp_WorldToClip * vec4(worldPosition, 1.0);
}
#else
#include "shaders/common/environment.inc"

void main() {
  vec3 ray = worldPosition - vp_CameraPosition;
  vec4 fog = Fog(GetEnvironment(true), normalize(ray), length(ray));
  fragment = vec4(mix(tint, fog.rgb, fog.a * fog.a), 1.0);
}
#endif
