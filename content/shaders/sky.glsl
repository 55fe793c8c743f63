// The background of a camera that clears to the sky: the outside fog at infinity, and the sun. The
// engine draws it on the built-in quad.
#include "shaders/common/mesh.inc"

VARYING vec3 ray;

#ifdef VERTEX
uniform mat4 vp_ViewToWorld, vp_Projection;

void main() {
  vec2 clip = position.xy * 2.0;
  vec2 slope = (clip - vp_Projection[2].xy) / vec2(vp_Projection[0].x, vp_Projection[1].y);
  ray = mat3(vp_ViewToWorld) * vec3(slope, 1.0);
  gl_Position = vec4(clip, 0.0, 1.0);
}
#else
#include "shaders/common/environment.inc"
#include "shaders/common/reset.inc"

uniform vec4 vp_SunDirection;
uniform vec3 vp_SunColor;

void main() {
  Environment e = GetEnvironment(true);
  vec3 direction = normalize(ray);
  float toSun = max(dot(direction, vp_SunDirection.xyz), 0.0);
  float glow = 0.25 * pow(toSun, 48.0) + smoothstep(0.9994, 0.9997, toSun);
  vec3 rgb = Fog(e, direction, 1e9).rgb + e.light * vp_SunColor * e.sunIntensity * glow;
  fragment = vec4(BlackOut(Grade(e, rgb) * (1.0 - _ResetAmt)), 1.0);
}
#endif
