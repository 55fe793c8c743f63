/* {
  "keywords": ["OUTSIDE"], "tags": {"RenderType": "Opaque"},
  "values": {
    "_Color": [1, 1, 1, 1], "_ropeRadius": 0.02, "_SpaceIndex": 0,
    "_SrcBlend": 1, "_DstBlend": 0, "_ZWrite": 1, "_ZTest": 4, "_Cull": 0
  }
} */
// Bends a tube of radius 1, from y 0 to y 1, along the spline of a SplineShaderRope. A hose also
// bulges where something travels through it.
#include "shaders/common/mesh.inc"

VARYING vec3 worldPosition, worldNormal, sceneNormal;

#ifdef VERTEX
uniform vec4 _hermitePoints[6], _hermiteTangents[6], _hermiteRotationsLocal[6];
uniform int _numControlPoints;  // one less than there are points
uniform float _ropeRadius, _hoseObjects[10], _numHoseObjects, _pulseHeightMultiplier;

float Bulge(float along) {
  float bulge = 0.0;
  for (int i = 0; i < min(int(_numHoseObjects), _hoseObjects.length()); ++i) {
    bulge = max(bulge, 1.0 - smoothstep(0.0, 0.12, abs(along - _hoseObjects[i])));
  }
  return bulge * _pulseHeightMultiplier;
}

void main() {
  float along = position.y * float(_numControlPoints);
  int i = max(min(int(along), _numControlPoints - 1), 0);
  float t = along - float(i);
  vec3 p0 = _hermitePoints[i].xyz, m0 = _hermiteTangents[i].xyz;
  vec3 p1 = _hermitePoints[i + 1].xyz, m1 = _hermiteTangents[i + 1].xyz;
  vec3 square = 3.0 * (p1 - p0) - 2.0 * m0 - m1;
  vec3 cube = 2.0 * (p0 - p1) + m0 + m1;
  vec3 centre = p0 + t * (m0 + t * (square + t * cube));
  vec3 heading = normalize(m0 + t * (2.0 * square + 3.0 * t * cube) + 1e-6);

  // One side for the whole rope keeps it from twisting: the x axis of its first point.
  vec4 q = _hermiteRotationsLocal[0];
  vec3 side = vec3(1.0, 0.0, 0.0);
  side += 2.0 * cross(q.xyz, cross(q.xyz, side) + q.w * side);
  vec3 across = normalize(cross(side, heading) + 1e-6);
  sceneNormal = position.x * cross(heading, across) + position.z * across;

  mat4 sceneToWorld = vp_ObjectToWorld * inverse(vp_ObjectToScene);
  float radius = _ropeRadius * (1.0 + Bulge(position.y));
  worldPosition = (sceneToWorld * vec4(centre + sceneNormal * radius, 1.0)).xyz;
  worldNormal = mat3(sceneToWorld) * sceneNormal;
  gl_Position = vp_WorldToClip * vec4(worldPosition, 1.0);
}
#else
#include "shaders/common/environment.inc"
#include "shaders/common/lighting.inc"

uniform vec4 _Color;

void main() {
#ifdef OUTSIDE
  Environment e = GetEnvironment(true);
#else
  Environment e = GetEnvironment(false);
#endif
  vec3 ray = worldPosition - vp_CameraPosition;
  vec3 direction = normalize(ray);
  vec3 rgb = Shade(e, _Color.rgb, 0.3, worldPosition, normalize(worldNormal), normalize(sceneNormal), -direction);
  vec4 fog = Fog(e, direction, length(ray));
  fragment = vec4(Grade(e, mix(rgb, fog.rgb, fog.a)), 1.0);
}
#endif
