/* {
  "keywords": ["OUTSIDE", "COMPUTE_LEAF"],
  "tags": {"RenderType": "Opaque"},
  "values": {
    "_Color": [0.32, 0.55, 0.24, 1], "_ComputeBufferStartInd": -1, "_Gloss": 0.1,
    "_SrcBlend": 1, "_DstBlend": 0, "_ZWrite": 1, "_ZTest": 4, "_Cull": 0
  }
} */
// The leaves of a hedge chunk. Every vertex belongs to one leaf, whose number is in extra.x, and
// lies in that leaf's own space. Under COMPUTE_LEAF the leaf's matrix comes from the hedge leaf
// buffer, where the chunk's leaves start at "_ComputeBufferStartInd"; otherwise the mesh is drawn
// as it is, its leaves at rest.
#include "shaders/common/mesh.inc"

uniform vec4 _Color;
uniform float _Gloss;

VARYING vec3 worldPosition, worldNormal;
VARYING vec4 tint;

#ifdef VERTEX
#ifdef COMPUTE_LEAF
#include "shaders/common/hedge_leaf.inc"

layout(std430) readonly buffer _LeafParticles { HedgeLeaf leaves[]; };
uniform int _ComputeBufferStartInd;
#endif

void main() {
  mat4 leafToWorld = vp_ObjectToWorld;
#ifdef COMPUTE_LEAF
  if (_ComputeBufferStartInd >= 0) {
    leafToWorld = vp_ObjectToWorld * leaves[_ComputeBufferStartInd + int(extra.x)].transform;
  }
#endif
  worldPosition = (leafToWorld * vec4(position, 1.0)).xyz;
  worldNormal = TransformNormal(leafToWorld);
  tint = color * _Color;
  gl_Position = vp_WorldToClip * vec4(worldPosition, 1.0);
}
#else
#include "shaders/common/environment.inc"
#include "shaders/common/lighting.inc"

void main() {
#ifdef OUTSIDE
  Environment e = GetEnvironment(true);
#else
  Environment e = GetEnvironment(false);
#endif
  float side = gl_FrontFacing ? 1.0 : -1.0;
  vec3 normal = normalize(worldNormal) * side;
  vec3 ray = worldPosition - vp_CameraPosition;
  vec3 direction = normalize(ray);
  vec3 rgb = Shade(e, tint.rgb, _Gloss, worldPosition, normal, normal, -direction);
  vec4 fog = Fog(e, direction, length(ray));
  fragment = vec4(mix(rgb, fog.rgb, fog.a), 1.0);
}
#endif
