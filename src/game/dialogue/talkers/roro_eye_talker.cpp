/*
 * Drives an eye from three inputs that meet in each frame: the loudness of a voice, the emotion
 * last applied, and a blink timer. ApplyEmotion only stores targets, and the frame update glides
 * the current colour and pupil size towards them. The blink runs as a separate routine that writes
 * one vertical multiplier, which the shape update then reads. Starting scales and materials are
 * captured on waking, and later frames build on them.
 */
#include "game/dialogue/talkers/roro_eye_talker.h"

#include "engine/render/mesh_renderer.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/talkers/talker_support.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

const PropertyId vertColorPropId("_OverrideVertexColor");
const PropertyId overrideColorWeightId("_OverrideVertexColorWeight");

// A loudness of 0.2 gives a level of 0.6.
constexpr float kLoudnessGain = 3.0f;
// Each is a value at rest, and what a level of 1 adds.
constexpr float kPupilRest = 0.8f;
constexpr float kPupilSwell = 0.5f;
constexpr float kBrightnessRest = 0.9f;
constexpr float kBrightnessSwell = 0.6f;
constexpr float kWhitening = 0.1f;
constexpr float kGlowRest = 0.4f;

}  // namespace

VP_DESCRIBE(RoroEyeTalker, Component) {
  VP_FIELDS(loudness, pupilTransform, baseRoot, irisRenderer, glowRenderer, maxTalkerScale,
            colorsByEmotion, targetScalesByEmotion, colorChangeLerpMult, scaleChangeLerpMult,
            blinkInterval, blinkDuration, blinkYScaleOverTime);
  VP_OPERATIONS(ApplyEmotion);
}

// Base and pupil scales are kept as they were authored, so that later frames scale from them and
// not from their own results.
void RoroEyeTalker::WhenWoken() {
  eyeMat = AssignMaterialInstance(irisRenderer);
  SetSharedFloat(eyeMat, overrideColorWeightId, 1.0f);
  if (glowRenderer) glowMat = AssignMaterialInstance(glowRenderer);
  SetSharedFloat(glowMat, overrideColorWeightId, 1.0f);
  smoothedBaseScale = targetScalesByEmotion.at(ToInt(NpcEmotion::Default));
  baseScale = baseRoot->GetLocalScale();
  startPupliScale = pupilTransform->GetLocalScale();
}

// Both tables need an entry for the emotion, since at() throws when the index is out of range.
void RoroEyeTalker::ApplyEmotion(NpcEmotion emotion) {
  targetColor = colorsByEmotion.at(ToInt(emotion));
  targetScale = targetScalesByEmotion.at(ToInt(emotion));
}

void RoroEyeTalker::EveryFrame() {
  const float level = loudness->lerpLoudness * kLoudnessGain;
  UpdateBlink();
  UpdateShape(level);
  UpdateColor(level);
}

// The timer starts at 0, so the first frame blinks at once. If a blink is still running when the
// timer expires, that turn is skipped and a new interval begins.
void RoroEyeTalker::UpdateBlink() {
  blinkTimer -= Time::Delta();
  if (blinkTimer > 0.0f) return;
  blinkTimer = blinkInterval.RandomInRange();
  if (!blink.IsActive()) blink = GlobalCoroutineContainer::AddThread(C_Blink(), this);
}

Routine RoroEyeTalker::C_Blink() {
  const float duration = blinkDuration.RandomInRange();
  // A duration of 0 skips the loop, so the division below never sees it.
  for (float elapsed = 0.0f; elapsed < duration;) {
    elapsed += Time::Delta();
    blinkVerticalMult = blinkYScaleOverTime.Evaluate(elapsed / duration);
    co_yield Wait::NextFrame();
  }
  // The last evaluation may lie past the curve's end, so the eye is opened fully here whatever the
  // curve gave.
  blinkVerticalMult = 1.0f;
}

void RoroEyeTalker::UpdateShape(float level) {
  // At 60 frames a second and the default 10, each frame closes about a sixth of the remaining
  // gap.
  smoothedBaseScale = Lerp(smoothedBaseScale, targetScale, Time::Delta() * scaleChangeLerpMult);
  baseRoot->SetLocalScale(Lerp(baseScale, baseScale * maxTalkerScale, level));
  // Only the height is squeezed by a blink. The factor below runs from 0.8 in silence to 1.3 at a
  // level of 1.
  const Vec3 pupil(smoothedBaseScale.x, smoothedBaseScale.y * blinkVerticalMult, startPupliScale.z);
  pupilTransform->SetLocalScale(pupil * (kPupilRest + level * kPupilSwell));
}

void RoroEyeTalker::UpdateColor(float level) {
  const Color previous = currentColor;
  currentColor = Lerp(currentColor, targetColor, Time::Delta() * colorChangeLerpMult);
  const float white = level * kWhitening;
  const Color shown = currentColor * (kBrightnessRest + level * kBrightnessSwell) +
                      Color(white, white, white, 1.0f);
  if (shown == previous) return;
  SetSharedColor(eyeMat, vertColorPropId, shown);
  // The glow follows the iris colour at 0.4 of its strength in silence and 1.4 at a level of 1.
  SetSharedColor(glowMat, vertColorPropId, shown * (kGlowRest + level));
}

}  // namespace vp
