/* {
  "keywords": ["OUTSIDE", "UNLIT", "GLITCH", "RESET", "REBUILD", "WHIRLWIND", "PULSE", "SONAR"],
  "tags": {"RenderType": "Opaque"},
  "values": {
    "_Color": [1, 1, 1, 1], "_MainTex": null, "_EmissionColor": [0, 0, 0, 1], "_Gloss": 0.15,
    "_Grid": 0, "_AlphaClip": 0, "_Premultiply": 0, "_SpaceIndex": 0, "_AlphaMod": 1,
    "_Emissive": [0, 0, 0, 1], "_OverrideVertexColor": [1, 1, 1, 1], "_OverrideVertexColorWeight": 0,
    "_LocalResetAmt": 0,
    "_SrcBlend": 1, "_DstBlend": 0, "_ZWrite": 1, "_ZTest": 4, "_Cull": 2
  }
} */
// Sun, sky light, lamps, rim and fog. "_Grid" draws seams that many metres apart.
#include "shaders/common/mesh.inc"

uniform vec4 _Color, _MainTex_ST, _EmissionColor, _GlitchColor;
uniform vec4 _Emissive, _OverrideVertexColor;  // the game's highlights and flickers
uniform sampler2D _MainTex;
uniform float _Gloss, _Grid, _AlphaClip, _Premultiply, _AlphaMod, _OverrideVertexColorWeight;

VARYING vec3 worldPosition, worldNormal, scenePosition, sceneNormal;
VARYING vec2 texCoord;
VARYING vec4 tint;

#ifdef VERTEX
#include "shaders/common/vortex.inc"

void main() {
  worldPosition = WorldPosition();
#ifdef WHIRLWIND
  worldPosition = Whirl(worldPosition, vp_ObjectToWorld[3].xyz);
#endif
  worldNormal = TransformNormal(vp_ObjectToWorld);
  scenePosition = (vp_ObjectToScene * vec4(position, 1.0)).xyz;
  sceneNormal = TransformNormal(vp_ObjectToScene);
  texCoord = uv * _MainTex_ST.xy + _MainTex_ST.zw;
  tint = color * _Color;
  tint.rgb = mix(tint.rgb, _OverrideVertexColor.rgb, _OverrideVertexColorWeight);
  tint.a *= _AlphaMod;
#ifdef WHIRLWIND
  gl_Position = vp_WorldToClip * vec4(worldPosition, 1.0);
#else
  gl_Position = ClipPosition();
#endif
}
#else
#include "shaders/common/environment.inc"
#include "shaders/common/lighting.inc"
#include "shaders/common/reset.inc"
#include "shaders/common/sweeps.inc"

// 1 on a seam. Seams fade out before they get too fine to draw.
float Seam(vec3 facing) {
  vec3 cell = scenePosition / _Grid;
  vec3 pixel = fwidth(cell) + 1e-5;
  vec3 line = 1.0 - smoothstep(vec3(0.0), 0.012 + pixel, abs(fract(cell + 0.5) - 0.5));
  line *= step(abs(facing), vec3(0.8)) * (1.0 - smoothstep(0.02, 0.25, pixel));
  return max(line.x, max(line.y, line.z));
}

void main() {
#ifdef OUTSIDE
  Environment e = GetEnvironment(true);
#else
  Environment e = GetEnvironment(false);
#endif
  vec4 surface = tint * texture(_MainTex, texCoord);
  if (surface.a < _AlphaClip) discard;
#ifdef RESET
  if (IsWipedOut(scenePosition - 0.01 * sceneNormal)) discard;
#endif
  float side = gl_FrontFacing ? 1.0 : -1.0;
  vec3 ownFacing = normalize(sceneNormal) * side;
  if (_Grid > 0.0) surface.rgb *= 1.0 - 0.16 * Seam(ownFacing);

  vec3 ray = worldPosition - vp_CameraPosition;
  vec3 direction = normalize(ray);
  vec3 rgb = surface.rgb;
#ifndef UNLIT
  rgb = Shade(e, rgb, _Gloss, worldPosition, normalize(worldNormal) * side, ownFacing, -direction);
#endif
#ifdef GLITCH
  rgb = mix(rgb, _GlitchColor.rgb, 0.6 * step(0.7, fract(scenePosition.y * 3.0 + vp_Time * 7.0)));
#endif
#ifdef REBUILD
  if (RebuildLead(scenePosition) > 0.0) discard;
  rgb += RebuildGlow(scenePosition);
#endif
#ifdef PULSE
  rgb += PulseGlow(scenePosition);
#endif
#ifdef SONAR
  rgb += SonarGlow(worldPosition);
#endif
  vec4 fog = Fog(e, direction, length(ray));
  rgb = Grade(e, mix(rgb + _EmissionColor.rgb + _Emissive.rgb, fog.rgb, fog.a));
#ifdef RESET
  rgb = BlackOut(rgb);
#endif
  fragment = vec4(rgb * mix(1.0, surface.a, _Premultiply), surface.a);
}
#endif
