/*
 * Drives the boss head's eye and spotlight, the steps that let the player in, and a flash that
 * follows a speaker's loudness. The spotlight setters and the flicker only write a target angle or
 * an on flag, and EveryFrame eases the real light towards them. Entry is a chain of events:
 * EnablePlayerEntry subscribes the slider and door handlers, and the opening slider subscribes the
 * one that marks the player as entered. WhenWoken must run first, as it caches the eye material
 * and the colliders that other methods use.
 */
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/light_beam_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {

namespace {

/// The player mech's physics layer.
constexpr int kMechLayer = 12;
constexpr float kSpotEaseSpeed = 3.0f;
constexpr float kFlickerRate = 0.5f;
constexpr float kFlickerSwitches = 15.0f;
constexpr float kSliderSeconds = 1.0f;
constexpr float kDoorSeconds = 0.75f;
constexpr float kDoorDegrees = 170.0f;
constexpr float kHackFlashGain = 12.0f;

}  // namespace

VP_DESCRIBE(BoardMechHead, Component) {
  VP_FIELDS(entrancePlugKey, entrancePlugSlider, entrancePlugDetector, skylightFallDetector,
            entireHeadTrigger, doorRoot, doorIndicatorLight, openDoorLightshaft, mainframePlugKey,
            spotlightRoot, headVolumeBlocker, playerEnterHeadDetector, zaduvaTemple, zaduvaAsh,
            skylightFallStartPos, skylightFallLandingPos, loudness, hackLoudnessAffectedRenderer);
  VP_FIELDS(sfx_doorOpen, zaduvaConfrontationEnableParent, plugSliderOpenYDelta, eyeRenderer,
            spotlight, spotlightBeam, emotionEyeColors, spotAngleSweeping, spotAngleFocused,
            hackLoudnessFlashColor, isSpotlightEnabled);
  VP_OPERATIONS(EnablePlayerEntry, SetHeadClimbable, SetSpotlightEnabled, SetEyeFocused);
  VP_READOUT("isEntranceSliderOpen", self.IsEntranceSliderOpen());
  VP_READOUT("isDoorOpen", self.IsDoorOpen());
  VP_READOUT("hasPlayerEntered", self.HasPlayerEntered());
}

void BoardMechHead::WhenWoken() {
  if (eyeRenderer) {
    eyeRendererInstance = VPMaterialManager::AssignMaterialInstance(eyeRenderer);
    if (eyeRendererInstance) {
      eyeRendererInstance->SetInt(VPGlobalConstants::overrideVertexColorPropId, 1);
      eyeRendererInstance->SetInt(VPGlobalConstants::overrideVertexColorWeightPropId, 1);
    }
  }
  // Without this the first switch-on would have no sweeping angle to open to until SetEyeFocused
  // is called.
  targetSpotAngle = spotAngleSweeping;
  // Gathered once, so a collider added under the head later is not retagged by SetHeadClimbable.
  allColliders = FindAllInChildren<Collider>();
}

// Reports the eased angle of this moment, not the target, so it narrows gradually after a
// switch-off; without a spotlight it is 0.
float BoardMechHead::visibilityAngle() const { return spotlight ? spotlight->spotAngle : 0.0f; }

void BoardMechHead::EveryFrame() {
  if (!spotlight) return;
  const float target = isSpotlightEnabled ? targetSpotAngle : 0.0f;
  // Each frame covers a share of the remaining gap. At 60 frames a second the share is 0.05, so
  // opening from 0 towards 40 goes to 2, then 3.9, and slows as it nears the target.
  spotlight->spotAngle = Math::Lerp(spotlight->spotAngle, target, Time::Delta() * kSpotEaseSpeed);
  if (spotlightRoot) {
    // The root stays active while the cone is still closing. The easing only approaches 0, so a
    // small threshold decides when it counts as hidden.
    ZoExtensions::SetActiveGentle(*spotlightRoot->GetSceneObject(),
                                  isSpotlightEnabled || spotlight->spotAngle > kHiddenSpotAngle);
  }
}

void BoardMechHead::SetEyeFocused(bool isFocused) {
  targetSpotAngle = isFocused ? spotAngleFocused : spotAngleSweeping;
}

void BoardMechHead::SetEyeEmotion(BoardMechBossBrain::Emotion state) {
  const auto index = static_cast<size_t>(state);
  // Colours are looked up by the enum's value, so the list must follow the enum's order. A state
  // without an entry changes nothing, not even the spotlight flag.
  if (index >= emotionEyeColors.size()) return;
  const Color color = emotionEyeColors[index];
  if (eyeRendererInstance) {
    eyeRendererInstance->SetColor(VPGlobalConstants::overrideVertexColorPropId, color);
  }
  // The light keeps its previous colour while it closes. Choosing another emotion later does not
  // switch it on again; that takes SetSpotlightEnabled or the flicker.
  if (state == BoardMechBossBrain::Emotion::Inactive) {
    isSpotlightEnabled = false;
    return;
  }
  if (spotlight) spotlight->color = color;
  if (spotlightBeam) spotlightBeam->SetColor(color);
}

RoutineHandle BoardMechHead::FlickerSpotlightOn() {
  return GlobalCoroutineContainer::AddThread(C_FlickerSpotlightOn(), this);
}

Routine BoardMechHead::C_FlickerSpotlightOn() {
  float t = 0.0f;
  while (t < 1.0f) {
    t += kFlickerRate * Time::Delta();
    // The light is on while the whole part of t * t * 15 is even: t = 0.2 gives 0, on; t = 0.3
    // gives 1, off; t = 0.9 gives 12, on. Squaring t makes the switches come faster towards the
    // end of the two seconds.
    isSpotlightEnabled = static_cast<int64_t>(std::floor(t * t * kFlickerSwitches)) % 2 == 0;
    co_yield Wait::NextFrame();
  }
  // The last pass has t at 1 or just above, which gives 15 and leaves the light off, so it must be
  // set on here.
  isSpotlightEnabled = true;
}

void BoardMechHead::SetHeadClimbable(bool shouldBeClimbable) {
  Log::Info("SetHeadClimbable: {}", shouldBeClimbable);
  const LayerMask meetsMech = ZoExtensions::GetCollisionMaskForLayer(kMechLayer);
  for (const Ref<Collider>& collider : allColliders) {
    // Disabled colliders and triggers keep their tag, even if they are enabled or made solid after
    // this call.
    if (!collider || !collider->IsEnabled() || collider->IsTrigger()) continue;
    const Ref<SceneObject> object = collider->GetSceneObject();
    // Only objects on a layer that collides with the mech's layer are retagged.
    if (!meetsMech.Contains(object->GetLayer())) continue;
    object->SetTag(shouldBeClimbable ? "Untagged" : "DontTeleport");
  }
}

void BoardMechHead::EnablePlayerEntry() {
  if (headVolumeBlocker) headVolumeBlocker->GetSceneObject()->SetActive(false);
  // The detector and the plug key must be assigned; only the blocker is optional.
  entrancePlugDetector->OnPlayerEnter.Add(*this, &BoardMechHead::SetEntranceSliderOpen);
  entrancePlugKey->OnPlugTwist.Add(*this, &BoardMechHead::OpenEntranceDoor);
}

void BoardMechHead::SetEntranceSliderOpen() {
  // The detector can fire again. A second run would start from the raised position: with a delta
  // of 0.5, a slider moved from 1.0 to 1.5 would go on to 2.0.
  if (isEntranceSliderOpen) return;
  isEntranceSliderOpen = true;
  // Entering the head counts only from the moment the slider starts to open.
  playerEnterHeadDetector->OnPlayerEnter.Add(*this, &BoardMechHead::MarkPlayerEntered);
  // Captured by value below, since the tween goes on after this function has returned.
  const Ref<Transform> slider = entrancePlugSlider;
  const float start = slider->GetLocalPosition().y;
  const float end = start + plugSliderOpenYDelta;
  ZoExtensions::zoTween(
      this,
      [slider, start, end](float t) {
        Vec3 position = slider->GetLocalPosition();
        position.y = Easing::easeInBounce(start, end, t);
        slider->SetLocalPosition(position);
      },
      kSliderSeconds);
}

void BoardMechHead::OpenEntranceDoor() {
  // Already true when the swing starts, not when it ends.
  isDoorOpen = true;
  GlobalCoroutineContainer::AddThread(C_OpenDoor(), this);
}

Routine BoardMechHead::C_OpenDoor() {
  // Read before the tween overwrites it, so that the light can grow back to its full range: a
  // range of 8 is 4 at t = 0.5.
  const float range = doorIndicatorLight ? doorIndicatorLight->range : 0.0f;
  if (doorIndicatorLight) doorIndicatorLight->GetSceneObject()->SetActive(true);
  if (openDoorLightshaft) openDoorLightshaft->GetSceneObject()->SetActive(true);
  if (zaduvaConfrontationEnableParent) {
    zaduvaConfrontationEnableParent->GetSceneObject()->SetActive(true);
  }
  if (sfx_doorOpen) sfx_doorOpen->PlayEvent(openDoorLightshaft);
  co_yield ZoExtensions::zoTween(
      this,
      [this, range](float t) {
        // Sets an absolute rotation from 0 to 170 degrees about the right axis, replacing whatever
        // local rotation the door had.
        doorRoot->SetLocalRotation(
            Quat::AngleAxis(Easing::easeOutBounce(0.0f, kDoorDegrees, t), Vec3::Right()));
        if (doorIndicatorLight) doorIndicatorLight->range = range * t;
        if (openDoorLightshaft) {
          Vec3 scale = openDoorLightshaft->GetLocalScale();
          scale.y = t;
          openDoorLightshaft->SetLocalScale(scale);
        }
      },
      kDoorSeconds);
  // The door stays solid through the swing and stops blocking the way only when it has ended.
  for (const Ref<Collider>& collider : doorRoot->FindAllInChildren<Collider>()) {
    collider->SetEnabled(false);
  }
}

RoutineHandle BoardMechHead::RunHackedSpeakerEffect(Ref<VPAudio::VPAudioEmitter> emitter) {
  return GlobalCoroutineContainer::AddThread(C_RunHackedSpeakerEffect(emitter), this);
}

Routine BoardMechHead::C_RunHackedSpeakerEffect(Ref<VPAudio::VPAudioEmitter> emitter) {
  if (!emitter) co_return;
  // The loudness reading follows the source that is active now; it is not looked up again during
  // the loop.
  loudness->audioSource = emitter->GetActiveSource();
  const Ref<Material> flashed =
      VPMaterialManager::AssignMaterialInstance(hackLoudnessAffectedRenderer);
  VPMaterialManager::SetBaseMaterialColor(flashed, VPGlobalConstants::overrideVertexColorPropId,
                                          hackLoudnessFlashColor);
  // The emitter is tested again after every wait, since it may be gone by the next frame.
  while (emitter && emitter->IsPlaying()) {
    // The colour was set once above; only its weight changes per frame. A loudness of 0.05 gives a
    // weight of 0.6.
    VPMaterialManager::SetBaseMaterialFloat(flashed,
                                            VPGlobalConstants::overrideVertexColorWeightPropId,
                                            loudness->GetFilteredLoudness() * kHackFlashGain);
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
