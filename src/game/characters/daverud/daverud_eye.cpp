/*
 * Eases the pupil's colour and scale toward targets set by `ApplyEmotion`, and answers whether an
 * object is in sight of the pupil. A blink runs as its own routine that changes nothing but a
 * height factor, which `EveryFrame` multiplies into the eased scale.
 */
#include "game/characters/daverud/daverud_eye.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

VP_DESCRIBE(DaverudEye, Component) {
  VP_FIELDS(pupilTransform, pupilRenderer, colorsByEmotion, targetScalesByEmotion,
            colorChangeLerpMult, scaleChangeLerpMult, blinkInterval, blinkDuration,
            blinkYScaleOverTime, targetColor, targetScale);
  VP_OPERATIONS(Blink);
}

void DaverudEye::WhenWoken() {
  eyeMat = VPMaterialManagerExtensions::AssignMaterialInstance(pupilRenderer, 0);
  VPMaterialManagerExtensions::SetSharedFloat(eyeMat, overrideColorWeightId, 1.0f);
  if (targetScalesByEmotion.empty()) {
    Log::Error("{}: DaverudEye.targetScalesByEmotion has no entry for Default", GetLabel());
  } else {
    // The first entry is the starting size, from which `EveryFrame` eases on toward `targetScale`.
    smoothedBaseScale = targetScalesByEmotion.front();
  }
}

void DaverudEye::EveryFrame() {
  const Color previous = currentColor;
  // Covers a share of the remaining gap each frame, fast at first and slower near the target: a
  // multiplier of 5 and a frame of 0.02 s close a tenth of it.
  currentColor = Lerp(currentColor, targetColor, Time::Delta() * colorChangeLerpMult);
  if (!(currentColor == previous)) {
    VPMaterialManagerExtensions::SetSharedColor(eyeMat, vertColorPropId, currentColor);
  }
  blinkTimer -= Time::Delta();
  if (blinkTimer <= 0.0f) Blink();
  smoothedBaseScale = Lerp(smoothedBaseScale, targetScale, Time::Delta() * scaleChangeLerpMult);
  // The blink factor is applied to the result and not stored in `smoothedBaseScale`, so a blink
  // does not disturb the easing.
  pupilTransform->SetLocalScale(
      {smoothedBaseScale.x, smoothedBaseScale.y * blinkVerticalMult, 1.0f});
}

void DaverudEye::ApplyEmotion(NpcEmotion emotion) {
  const size_t index = static_cast<size_t>(emotion);
  // Both lists are indexed by the emotion's number, so emotion 3 needs four entries in each. If
  // either is too short, the previous targets stay.
  if (index >= colorsByEmotion.size() || index >= targetScalesByEmotion.size()) {
    Log::Error("{}: DaverudEye.colorsByEmotion and targetScalesByEmotion need an entry for {}",
               GetLabel(), emotion);
    return;
  }
  targetColor = colorsByEmotion[index];
  targetScale = targetScalesByEmotion[index];
}

void DaverudEye::Blink() {
  // Reset before the check for a running blink; otherwise an expired timer would call this again
  // every frame until that blink ended.
  blinkTimer = blinkInterval.RandomInRange();
  if (blinkCoroutine.IsActive()) return;
  blinkCoroutine =
      GlobalCoroutineContainer::AddThread(C_Blink(blinkDuration.RandomInRange()), this);
}

Routine DaverudEye::C_Blink(float duration) {
  for (float t = 0.0f; t < 1.0f;) {
    t += Time::Delta() / duration;
    blinkVerticalMult = blinkYScaleOverTime.Evaluate(t);
    co_yield Wait::NextFrame();
  }
  // The last pass may evaluate the curve a little past 1, so full height is restored explicitly.
  blinkVerticalMult = 1.0f;
}

bool DaverudEye::CanSeeObject(Ref<Transform> objectToCheckSeeing, bool doRaycast) const {
  const Vec3 origin = pupilTransform->GetPosition();
  const Vec3 offset = objectToCheckSeeing->GetPosition() - origin;
  const float distance = offset.Length();
  // At the pupil itself there is no direction to look in.
  if (distance > DISTANCE_DAVERUD_SEE_GOO || distance == 0.0f) return false;
  // The angle is measured from the forward axis to one side, so the whole cone is twice as wide as
  // the limit.
  if (Angle(pupilTransform->GetForward(), offset) >= ANGLE_DAVERUD_SEE_GOO) return false;
  if (!doRaycast) return true;
  const RayHit hit = Physics::Raycast({origin, offset / distance}, k_sightRayLength);
  // The ray must meet this very transform first; a hit on another one, even a child's, counts as
  // not seen.
  return hit && hit.GetTransform() == objectToCheckSeeing;
}

}  // namespace vp
