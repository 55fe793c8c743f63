/* {
  "queue": 4000,
  "tags": {"RenderType": "Transparent"},
  "values": {"_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0, "_ZTest": 8, "_Cull": 0}
} */
// For a quad that covers the view: narrows it with the fish-eye's strength, streaks it with the
// glitch and then blacks it out. It does not bend the picture.
#include "shaders/common/mesh.inc"

uniform float _FishEyeStrength, _BlackOut, _GlitchAmtGlobalOver;
uniform vec4 _BlackOutColor;

VARYING vec2 place;

#ifdef VERTEX
void main() {
  bool isIdle = _FishEyeStrength + _BlackOut + _GlitchAmtGlobalOver <= 0.0;
  place = isIdle ? vec2(0.0) : position.xy * 2.0;
  gl_Position = vec4(place, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
  float rim = dot(place, place) * _FishEyeStrength * 0.5;
  float band = fract(sin(floor(place.y * 24.0) + floor(_FishEyeStrength * 8.0)) * 43758.5);
  float streak = step(1.0 - 0.4 * _GlitchAmtGlobalOver, band) * 0.5;
  fragment = vec4(_BlackOutColor.rgb, clamp(rim + streak + _BlackOut, 0.0, 1.0));
}
#endif
