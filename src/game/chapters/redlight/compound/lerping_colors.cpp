/*
 * Animates the horizon colour, scene light and contrast of one EnvironmentProperties with
 * coroutines. The colour cycle is the only routine whose handle is kept; the flash and the fade to
 * dark stop it first, because they write the same horizon colour. The flash puts the room back and
 * restarts the cycle, while the fade leaves the room dark.
 */
#include "game/chapters/redlight/compound/lerping_colors.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/render/environment/environment_properties.h"

namespace vp {

VP_DESCRIBE(LerpingColors, Component) {
  VP_FIELDS(roomColor, lerpingColors, timeBetweenColors, nearHerizonDark);
  VP_OPERATIONS(StartLerpingColor, StartLightningRoom, RoomGoesDark, FlickerContrastNow);
  VP_READOUT("indexColor", self.IndexColor());
}

namespace {

constexpr float kFlashRate = 10.0f;  // radians per second of game time
constexpr float kFlashGain = 3.0f;
const Color kDarkLight(0.5f, 0.5f, 0.5f, 1.0f);
constexpr float kDarkContrast = 0.5f;

}  // namespace

void LerpingColors::StopCycle() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(colorLerpRoutine)) colorLerpRoutine.Stop();
}

// --- The cycle ---

void LerpingColors::StartLerpingColor() {
  // Two cycles at once would both write the horizon colour, so the old one ends before the new one
  // is added.
  StopCycle();
  colorLerpRoutine = GlobalCoroutineContainer::AddThread(C_Cycle(), this);
}

Routine LerpingColors::C_Cycle() {
  if (lerpingColors.empty()) {
    Log::Warning("{}: lerpingColors is empty, so the room keeps its colour",
                 GetSceneObject()->GetPath());
    co_return;
  }
  const Ref<EnvironmentProperties> room = roomColor;
  for (;;) {
    const size_t count = lerpingColors.size();
    const auto from = static_cast<size_t>(indexColor) % count;
    const Color a = lerpingColors[from];
    // The list wraps: with three colours, index 2 blends into index 0.
    const Color b = lerpingColors[(from + 1) % count];
    co_yield ZoExtensions::zoTween(
        this, [room, a, b](float t) { room->nearHorizonColor = Lerp(a, b, t); }, timeBetweenColors);
    // Moves on only after a full blend, so a cycle stopped halfway starts again from the first
    // colour of that same blend.
    indexColor = static_cast<int>((from + 1) % count);
  }
}

// --- The taser's flash ---

void LerpingColors::StartLightningRoom(float time) {
  GlobalCoroutineContainer::AddThread(C_Lightning(time), this);
}

Routine LerpingColors::C_Lightning(float time) {
  StopCycle();
  const Ref<EnvironmentProperties> room = roomColor;
  // Read after the cycle has stopped and before anything is changed, so these are the values to
  // return to.
  const Color light = room->sceneLightColor;
  const float contrast = room->lightingContrast;
  const Color horizon = room->nearHorizonColor;
  room->nearHorizonColor = Color::Black();
  co_yield ZoExtensions::zoTween(
      this,
      [room](float /*t*/) {
        // The absolute value keeps the contrast between 0 and 3; at 0.1 seconds of game time it is
        // about 2.5. Using game time instead of the tween's progress keeps the pace the same for
        // any length, with a peak about every 0.31 seconds.
        const float a = std::abs(std::sin(kFlashRate * Time::Now()) * kFlashGain);
        room->lightingContrast = a;
        room->sceneLightColor = Lerp(Color::White(), Color::Yellow(), a);
      },
      time);
  room->sceneLightColor = light;
  room->lightingContrast = contrast;
  room->nearHorizonColor = horizon;
  // The cycle begins again at the first colour, not where the flash broke in.
  indexColor = 0;
  StartLerpingColor();
}

// --- The dark room ---

void LerpingColors::RoomGoesDark() {
  StopCycle();
  GlobalCoroutineContainer::AddThread(C_GoDark(), this);
}

Routine LerpingColors::C_GoDark() {
  const Ref<EnvironmentProperties> room = roomColor;
  const Color light = room->sceneLightColor;
  const Color horizon = room->nearHorizonColor;
  const float contrast = room->lightingContrast;
  const Color dark = nearHerizonDark;
  // Blends from whatever the room shows now, so there is no jump. From a contrast of 1.0 it passes
  // 0.75 at t = 0.5 and stays at 0.5.
  co_yield ZoExtensions::zoTween(
      this,
      [room, light, horizon, contrast, dark](float t) {
        room->sceneLightColor = Lerp(light, kDarkLight, t);
        room->nearHorizonColor = Lerp(horizon, dark, t);
        room->lightingContrast = Math::Lerp(contrast, kDarkContrast, t);
      },
      timeBetweenColors);
}

// --- The flicker ---

void LerpingColors::FlickerContrastNow() { GlobalCoroutineContainer::AddThread(C_Flicker(), this); }

Routine LerpingColors::C_Flicker() {
  const Ref<EnvironmentProperties> room = roomColor;
  const float contrast = room->lightingContrast;
  co_yield ZoExtensions::zoTween(
      this,
      [room, contrast](float t) {
        // A new random target each step, with a pull that grows with t. From a contrast of 1.0, t
        // = 0.1 gives values from 0.9 to 1.0, and the end gives anything from 0 to 1.
        room->lightingContrast = Math::Lerp(contrast, Random::Range(0.0f, 1.0f), t);
      },
      k_flickerDuration);
}

}  // namespace vp
