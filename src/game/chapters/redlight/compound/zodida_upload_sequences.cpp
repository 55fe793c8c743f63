/*
 * Plays the scenes before and after Zodida's upload. The first flies the fanny pack from the
 * mech's eye to its place while a conversation runs, then enables the headset merge and barks at
 * intervals until the player is inside the headset. The second locks two tubes, darkens the room
 * and ramps up a glitch on its materials, while separate threads reopen one tube and drive
 * explosions and raining pieces. The effect loop runs as long as isInRoom is set; OutOfRoom clears
 * it and hands over to the director.
 */
#include "game/chapters/redlight/compound/zodida_upload_sequences.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/compound/lerping_colors.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/compound/zodida_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_shader_features.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"
#include "game/vehicles/headset/flight/headset_merge_target.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(ZodidaPreuploadSequence, RLDZodidaCompoundSequence) {
  VP_FIELDS(backWithPack, barkHeadset, timeBetweenBarks, headsetMerge, _abilities, restrictions,
            tubeDeactive, fannyTransform, endTransform, moveTowardsTime, ogFanny, holySound);
  VP_FIELDS(popSound, zodidaController, roomColor);
}

VP_DESCRIBE(PostUploadZodidaSequence, RLDZodidaCompoundSequence) {
  VP_FIELDS(director, roomColor, postUpload, explosiveSound, rainboExplosions, areasToRain,
            allGlitchPieces, renderGroupEffect, music, szaduzoSecurityDesk, szaduzoToCompound,
            visualBlocker);
  VP_OPERATIONS(OutOfRoom, StartGlitchWorld);
  VP_READOUT("isInRoom", self.IsInRoom());
}

namespace {

using Tasks = AllTaksEnum;

constexpr float kAfterPostUploadTalk = 1.0f;  // seconds
constexpr float kGlitchRamp = 5.0f;           // seconds
constexpr float kResetAmount = 0.5f;
constexpr float kGlitchValue = 5.0f;  // divides t
constexpr float kGlitchFreq = 100.0f;
constexpr float kGlitchDisp = 100.0f;
constexpr float kFirstTimerMin = 2.0f;  // seconds
constexpr float kFirstTimerMax = 3.0f;
constexpr float kExplosionMin = 2.0f;
constexpr float kExplosionMax = 5.0f;
constexpr float kRainMin = 0.0f;
constexpr float kRainMax = 3.0f;
constexpr float kRainSpread = 2.0f;  // metres

bool PlayerInHeadset() {
  // A missing player or headset counts as being outside, so the wait in SequenceBody goes on
  // instead of ending early.
  const Ref<VPPlayerGlobals> player = VPPlayerGlobals::I;
  return player && player->pilotableHeadset && player->pilotableHeadset->IsPlayerInside();
}

}  // namespace

// --- Before the upload ---

void ZodidaPreuploadSequence::OnInitalized() { Controller()->RegisterAndActivateCompoundZodida(); }

void ZodidaPreuploadSequence::SetRestricted(bool restricted) {
  if (!restrictions) return;
  if (restricted) {
    restrictions->SetRestrictions(_abilities);
  } else {
    restrictions->RemoveRestrictions(_abilities);
  }
}

Routine ZodidaPreuploadSequence::SequenceBody() {
  // The merge stays off through the conversation and comes on only after its task has been added,
  // so the player does not reach it ahead of the task.
  if (headsetMerge) headsetMerge->EnableCollider(false);
  if (zodidaController) zodidaController->ZodidaAnimations("IdleLazer");
  if (roomColor) roomColor->RoomGoesDark();
  TaskSystem::TaskWasCompleted(Tasks::Zodida_Bring_the_fanny_pack, Time::Now());
  // Not awaited, so the pack flies while this body goes on to the conversation.
  Run(MovingFanny());
  Controller()->RegisterAndActivateCompoundZodida();
  // The forbidden abilities stay so until the scene ends: the merge takes the player away.
  SetRestricted(true);
  if (tubeDeactive) tubeDeactive->SetEnabled(false);
  headsetBarkInstance = barkHeadset ? barkHeadset->MakeInstance() : nullptr;
  if (backWithPack) co_yield backWithPack->PlayAndAwait(this);

  TaskSystem::AddTask(Tasks::Zodida_merge_with_Zodida, Time::Now(), TaskSystem::kAppend);
  float barkTimer = timeBetweenBarks;
  int barksLeft = barkHeadset ? static_cast<int>(barkHeadset->dialogue.size()) : 0;
  if (headsetMerge) headsetMerge->EnableCollider(true);
  // Only the player entering the headset ends this loop. When the barks run out, it goes on
  // waiting in silence.
  while (!PlayerInHeadset()) {
    // The timer starts full, so the first bark comes a whole interval after the conversation, and
    // each bark sets it back to the full interval.
    barkTimer -= Time::Delta();
    if (barkTimer < 0.0f && barksLeft >= 0) {
      if (headsetBarkInstance) headsetBarkInstance->TryInterrupt(false);
      barkTimer = timeBetweenBarks;
      --barksLeft;
    }
    co_yield Wait::NextFrame();
  }
}

Routine ZodidaPreuploadSequence::MovingFanny() {
  // Without both transforms the whole step is left out, including the sounds and the showing of
  // ogFanny.
  if (!fannyTransform || !endTransform) co_return;
  const Ref<Transform> fanny = fannyTransform;
  const Ref<Transform> end = endTransform;
  fanny->GetSceneObject()->SetActive(true);
  if (holySound) holySound->PlayOnSelf();
  co_yield ZoExtensions::zoTween(
      this,
      [fanny, end](float t) {
        const Ref<VPMech> mech = VPPlayerGlobals::Mech;
        // A frame without a mech leaves the pack where it was, and the next one with a mech places
        // it by the current t.
        if (!mech || !mech->eyeCenter) return;
        const Ref<Transform> eye = mech->eyeCenter;
        // The eye is read anew at each step, so the path starts from where the mech looks now. At
        // t = 0.25 the pack is a quarter of the way from the present eye position to the end, and
        // head movement matters less as t grows.
        fanny->SetPosition(LerpUnclamped(eye->GetPosition(), end->GetPosition(), t));
        fanny->SetRotation(Slerp(eye->GetRotation(), end->GetRotation(), t));
      },
      moveTowardsTime);
  // The flying pack goes and ogFanny appears in the same step, so the two swap without a frame
  // between them.
  fanny->GetSceneObject()->SetActive(false);
  if (ogFanny) ogFanny->SetActive(true);
  if (popSound) popSound->PlayOnSelf();
}

void ZodidaPreuploadSequence::WhenDestroyed() {
  // The controller is empty if the sequence is destroyed before Initialize has supplied one.
  if (Controller()) Controller()->DeRegisterZodida();
  RLDZodidaCompoundSequence::WhenDestroyed();
}

// --- After the upload ---

PostUploadZodidaSequence::PostUploadZodidaSequence()
    : materialGroup(std::make_shared<MaterialGroup>()) {}

void PostUploadZodidaSequence::OnInitalized() {
  // GlitchWorldEffect ends on its first pass unless this is set, so it has to be in place before
  // any start of that loop.
  isInRoom = true;
  for (const Ref<Renderer>& renderer : renderGroupEffect) {
    if (renderer) materialGroup->AddRenderer(renderer);
  }
}

Ref<VPScriptedSequence> PostUploadZodidaSequence::ExecuteSequenceStart() {
  if (szaduzoSecurityDesk) szaduzoSecurityDesk->isLoocked = true;
  if (szaduzoToCompound) szaduzoToCompound->isLoocked = true;
  if (roomColor) {
    roomColor->RoomGoesDark();
    roomColor->FlickerContrastNow();
  }
  // As a thread of its own the effect is not bound to the length of SequenceBody; it goes on until
  // isInRoom is cleared.
  GlobalCoroutineContainer::AddThread(GlitchWorldEffect(), this);
  if (music) music->PlayOnSelf();
  // Called last, so that the tubes are locked and the room is dark before the base class starts
  // the sequence.
  return RLDZodidaCompoundSequence::ExecuteSequenceStart();
}

Routine PostUploadZodidaSequence::SequenceBody() {
  TaskSystem::AddTask(Tasks::Zodida_Power_on_the_tubes, Time::Now(), TaskSystem::kAppend);
  if (postUpload) postUpload->Play(this);
  // The talk is not awaited: the tube's countdown and the glitch begin one second after it starts,
  // however long it lasts.
  co_yield Delay(kAfterPostUploadTalk);

  GlobalCoroutineContainer::AddThread(UnlockTube(), this);

  materialGroup->SetShaderFeatures(VPShaderFeatures::Glitch, true);
  materialGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
  materialGroup->SetFloat(VPGlobalConstants::localResetTogglePropId, 1.0f);
  // The lambda holds its own share of the group, which keeps the group alive for the tween even if
  // the sequence goes away first.
  const std::shared_ptr<MaterialGroup> group = materialGroup;
  co_yield ZoExtensions::zoTween(
      this,
      [group](float t) {
        group->SetFloat(VPGlobalConstants::localResetAmtPropId, t * kResetAmount);
        // All four values grow from zero with t. At t = 1 the reset amount is 0.5, the glitch
        // value 0.2, and frequency and displacement are 0.01 each; at t = 0.5 they are half of
        // that.
        group->SetFloat(VPGlobalConstants::glitchValPropId, t / kGlitchValue);
        group->SetFloat(VPGlobalConstants::glitchFreqPropId, t / kGlitchFreq);
        group->SetFloat(VPGlobalConstants::glitchDispPropId, t / kGlitchDisp);
      },
      kGlitchRamp);
  co_yield Wait::NextFrame();
}

// The blocker stands through the delay and shrinks away before the lock opens, so the tube does
// not look free while it is still shut. Without a blocker the lock opens right after the delay.
Routine PostUploadZodidaSequence::UnlockTube() {
  if (visualBlocker) visualBlocker->SetActive(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_unlockDelay, this);
  if (visualBlocker) {
    const Ref<Transform> blocker = visualBlocker->GetTransform();
    const Vec3 from = blocker->GetLocalScale();
    co_yield ZoExtensions::zoTween(
        this,
        [blocker, from](float t) { blocker->SetLocalScale(LerpUnclamped(from, Vec3::Zero(), t)); },
        k_blockerShrink);
    visualBlocker->SetActive(false);
  }
  // The tube back to the compound stays shut.
  if (szaduzoSecurityDesk) szaduzoSecurityDesk->isLoocked = false;
}

// Needs at least one entry in areasToRain to pick from; GlitchWorldEffect calls it only when
// canRain holds.
Vec3 PostUploadZodidaSequence::NextRainPosition() const {
  const Ref<Transform>& area = areasToRain[static_cast<size_t>(Random::Index(areasToRain.size()))];
  // The two offsets come from separate draws, so they are independent and can reach a square of 2
  // metres to each side, not just a circle: 0.9 and 0.9 give 1.8 metres on both axes, about 2.5
  // metres from the centre.
  const float a = Random::GetStream().InUnitCircle().x;
  const float b = Random::GetStream().InUnitCircle().y;
  const Vec3 center = area ? area->GetPosition() : Vec3::Zero();
  return center + Vec3(kRainSpread * a, 0.0f, kRainSpread * b);
}

Routine PostUploadZodidaSequence::GlitchWorldEffect() {
  const bool canExplode = !rainboExplosions.empty();
  // Rain needs both a place and a piece. It is judged apart from the explosions, so a gap in one
  // set-up leaves the other running.
  const bool canRain = !areasToRain.empty() && !allGlitchPieces.empty();
  if (!canExplode || !canRain) {
    Log::Warning("{}: {} explosions, {} rain areas and {} glitch pieces; what has none is skipped",
                 GetSceneObject()->GetPath(), rainboExplosions.size(), areasToRain.size(),
                 allGlitchPieces.size());
  }
  float explosionTimer = Random::Range(kFirstTimerMin, kFirstTimerMax);
  float rainTimer = Random::Range(kFirstTimerMin, kFirstTimerMax);
  int explosionIndex =
      canExplode ? Random::Range(0, static_cast<int>(rainboExplosions.size()) - 1) : 0;
  Vec3 rainPosition = canRain ? NextRainPosition() : Vec3::Zero();
  size_t poolIndex = 0;
  for (;;) {
    // Tested before the timers, so the first pass after OutOfRoom hides the pieces and ends the
    // loop, and no later explosion can lift the blackout that OutOfRoom started.
    if (!isInRoom) {
      for (const Ref<Transform>& piece : allGlitchPieces) {
        if (piece) piece->GetSceneObject()->SetActive(false);
      }
      co_return;
    }
    explosionTimer -= Time::Delta();
    rainTimer -= Time::Delta();
    if (canExplode && explosionTimer < 0.0f) {
      // The parity of the drawn index decides the light: explosions 0 and 2 start a blackout, 1
      // and 3 end it. As the index is random, dark and light need not alternate.
      if (explosionIndex % 2 == 1) {
        VPBlackoutEffectController::EndBlackout();
      } else {
        VPBlackoutEffectController::StartBlackout();
      }
      if (const Ref<ParticleSystem>& explosion =
              rainboExplosions[static_cast<size_t>(explosionIndex)]) {
        if (explosiveSound) explosiveSound->PlayEvent(explosion->GetTransform());
        explosion->Play();
      }
      explosionTimer = Random::Range(kExplosionMin, kExplosionMax);
      explosionIndex = Random::Range(0, static_cast<int>(rainboExplosions.size()));
    }
    if (canRain && rainTimer < 0.0f) {
      // The pieces are used in turn. With three of them, the fourth drop wraps to index 0 and
      // moves the first piece, still active, to the new spot; an empty entry uses up its turn
      // without showing anything.
      if (poolIndex >= allGlitchPieces.size()) poolIndex = 0;
      if (const Ref<Transform>& piece = allGlitchPieces[poolIndex]) {
        if (!piece->GetSceneObject()->IsActiveSelf()) piece->GetSceneObject()->SetActive(true);
        piece->SetPosition(rainPosition);
      }
      rainPosition = NextRainPosition();
      // The draw may be 0, which makes the next piece due on the following frame.
      rainTimer = Random::Range(kRainMin, kRainMax);
      ++poolIndex;
    }
    co_yield Wait::NextFrame();
  }
}

// After OutOfRoom this has no lasting effect, as the new loop finds isInRoom cleared, hides the
// pieces and ends.
void PostUploadZodidaSequence::StartGlitchWorld() {
  GlobalCoroutineContainer::AddThread(GlitchWorldEffect(), this);
}

void PostUploadZodidaSequence::OutOfRoom() {
  if (director && !director->GetSceneObject()->IsActiveSelf()) {
    // The director's object may have been left inactive, so it is switched on before Play is
    // called.
    director->GetSceneObject()->SetActive(true);
  }
  isInRoom = false;
  if (director) director->Play();
  VPBlackoutEffectController::StartBlackout();
}

void PostUploadZodidaSequence::WhenDestroyed() {
  // Lifts a blackout that OutOfRoom or an even-numbered explosion started, so that it does not
  // outlast the sequence.
  VPBlackoutEffectController::EndBlackout();
  RLDZodidaCompoundSequence::WhenDestroyed();
}

}  // namespace vp
