/* {
  "queue": 3000, "tags": {"RenderType": "Transparent"},
  "values": {
    "_Color": [1, 1, 1, 0.8], "_ComputeBufferStartInd": -1,
    "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 4, "_Cull": 0
  }
} */
// A steam surface. The x and z of a vertex are the grid indices of its point.
#include "shaders/common/mesh.inc"

VARYING vec3 worldPosition;
VARYING vec4 tint;

#ifdef VERTEX
#include "shaders/common/steam_point.inc"

layout(std430) readonly buffer _SteamSurfPoints { SteamPoint points[]; };
uniform int _ComputeBufferStartInd, _ComputeBufferRowRes;
uniform vec4 _Color;

void main() {
  worldPosition = WorldPosition();
  tint = vec4(0.0);
  if (_ComputeBufferStartInd >= 0) {
    SteamPoint p = points[_ComputeBufferStartInd + int(position.x) + int(position.z) * _ComputeBufferRowRes];
    worldPosition.y += p.finalHeight;
    tint = _Color * vec4(vec3(0.93 + 0.25 * (p.normal.x - p.normal.y)), smoothstep(0.0, 0.6, p.finalHeight));
  }
  gl_Position = vp_WorldToClip * vec4(worldPosition, 1.0);
}
#else
#include "shaders/common/environment.inc"

void main() {
  vec3 ray = worldPosition - vp_CameraPosition;
  vec4 fog = Fog(GetEnvironment(true), normalize(ray), length(ray));
  fragment = vec4(mix(tint.rgb, fog.rgb, fog.a), tint.a);
}
#endif
