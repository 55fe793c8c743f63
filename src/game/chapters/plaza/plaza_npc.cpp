/*
 * Drives the salesman's mouth, gaze and movement each frame from what he is saying and what he
 * looks at. Loudness from the voice sets the mouth's scale and glow, while `lookTarget` steers
 * head and body until a timed look takes over through `isTimedLooking`. Timed looks and moves run
 * as threads on the global coroutine container, alongside the frame update.
 */
#include "game/chapters/plaza/plaza_npc.h"

#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {

namespace {

constexpr float kVoiceGain = 5.0f;    // on the smoothed loudness
constexpr float kMouthSwell = 0.35f;  // share of its size added at full voice

}  // namespace

VP_DESCRIBE(PlazaNPC, Component) {
  VP_FIELDS(animator, dialogueSource, lookTarget, moveTarget);
  VP_OPERATIONS(SetMoveTarget, SetLookTarget);
}

Routine PlazaNPC::PlayDialogue(Ref<VPDialogueData> line) {
  co_yield dialogueSource->PlayAndAwaitDialogue(line);
}

VP_DESCRIBE(Vuzedizu, PlazaNPC) { VP_FIELDS(head, loudness, mouth, mouthFullyLitEmissive); }

// The resting scale is taken once, and each frame scales from it, so the swell never builds on the
// frame before.
void Vuzedizu::WhenStarted() {
  mouthStartScale = mouth->GetTransform()->GetLocalScale();
  highlightBlock = VPMaterialManager::AssignMaterialInstance(mouth);
}

void Vuzedizu::EveryFrame() {
  const Ref<Transform> mouthTransform = mouth->GetTransform();
  if (!dialogueSource->IsPlaying()) {
    // The glow stays as it was until he speaks again.
    mouthTransform->SetLocalScale(mouthStartScale);
  } else {
    // A smoothed loudness of 0.1 gives a voice of 0.5: scale 1.175 and half the glow. At 0.3 the
    // voice is 1.5: the scale stops at 1.35, but the glow goes on to 1.5 times.
    const float voice = kVoiceGain * loudness->lerpLoudness;
    mouthTransform->SetLocalScale(mouthStartScale * (1.0f + kMouthSwell * Math::Clamp01(voice)));
    if (highlightBlock) {
      highlightBlock->SetColor(VPGlobalConstants::emissivePropId, mouthFullyLitEmissive * voice);
    }
  }
  // A timed look owns the rotations while it runs; turning to `lookTarget` here would overwrite
  // its slow turn every frame.
  if (!isTimedLooking && lookTarget) LookAt(lookTarget);
}

void Vuzedizu::LookAt(Ref<Transform> target) {
  const Vec3 point = target->GetPosition();
  head->LookAt(point);
  const Ref<Transform> body = GetTransform();
  // Aiming at the body's own height keeps it upright; only the head tilts up or down.
  body->LookAt(AtHeight(point, body->GetPosition().y));
}

void Vuzedizu::LookAt(Ref<Transform> target, float time) {
  // The point is read once, so a target that moves during the turn is not followed.
  const Vec3 point = target->GetPosition();
  const Ref<Transform> body = GetTransform();
  GlobalCoroutineContainer::AddThread(C_TimedLook(head, point, time), this);
  GlobalCoroutineContainer::AddThread(
      C_TimedLook(body, AtHeight(point, body->GetPosition().y), time), this);
}

Routine Vuzedizu::C_TimedLook(Ref<Transform> turned, Vec3 target, float time) {
  isTimedLooking = true;
  const Quat from = turned->GetRotation();
  const Quat to = Quat::LookRotation(target - turned->GetPosition());
  for (float progress = 0.0f; progress <= 1.0f;) {
    // A time of zero makes the first step infinite: the turn completes at once.
    progress += Time::Delta() / time;
    turned->SetRotation(Slerp(from, to, Math::Clamp01(progress)));
    if (progress > 1.0f) break;
    co_yield Wait::NextFrame();
  }
  isTimedLooking = false;
}

RoutineHandle Vuzedizu::MoveToPositionAndWait(Ref<Transform> pos, Ref<Transform> /*lookAtTarget*/,
                                              float time) {
  return GlobalCoroutineContainer::AddThread(C_Move(pos, time), this);
}

Routine Vuzedizu::C_Move(Ref<Transform> pos, float time) {
  const Ref<Transform> self = GetTransform();
  const Vec3 start = self->GetPosition();
  for (float progress = 0.0f; progress <= 1.0f; co_yield Wait::NextFrame()) {
    progress += Time::Delta() / time;
    self->SetPosition(Lerp(start, pos->GetPosition(), progress));
  }
}

}  // namespace vp
