/*
 * Moves an acolyte's separate talking mouth, and for the head acolyte also its wig, body and
 * flights. EveryFrame sets the mouth from the filtered loudness of running speech, while
 * FakeTalkTimer switches that off through _TalkingAnimationWithRotation and drives the mouth by a
 * sine wave until its time is up. HeadAcolyteNPC runs the base frame first and lays its own motion
 * on top.
 */
#include "game/characters/acolytes/acolyte_npc.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(AcolyteNPC, VPNpc) {
  VP_FIELDS(loudness, _TalkingAnimationWithRotation, startRotation, maxRotation, mouthTalkFollower,
            mouthTalkOnMesh, meshToFollow, _frequencyRange, _WayPointPaths, movementAdded);
  VP_OPERATIONS(FakeTalking);
}

void AcolyteNPC::WhenStarted() {
  // Drawn once per acolyte, so a group need not flap in step. At 5 radians a second the folded
  // wave in FakeTalking opens the mouth about every 0.63 seconds.
  _frequency = Random::Range(_frequencyRange.x, _frequencyRange.y);
  VPNpc::WhenStarted();
  MouthChange(false);
}

bool AcolyteNPC::IsSpeaking() const { return dialogueSource && dialogueSource->IsPlaying(); }

void AcolyteNPC::EveryFrame() {
  // Once speech stops the movable mouth stays shown where it last was.
  if (!_TalkingAnimationWithRotation || !loudness || !IsSpeaking()) return;
  MouthChange(true);
  Talk(loudness->GetFilteredLoudness());
}

// Blends from the mesh's present rotation, so the shut pose follows the mesh. With movementAdded
// at 2, a loudness of 0.3 opens the mouth 0.6 of the way, and anything from 0.5 up is clamped to
// fully open.
void AcolyteNPC::TurnMouthOpen(float share) {
  mouthTalkFollower->SetRotation(
      Slerp(meshToFollow->GetRotation(), maxRotation->GetRotation(), Math::Clamp01(share)));
}

void AcolyteNPC::Talk(float level) {
  if (!mouthTalkFollower) return;
  if (IsSpeaking()) {
    TurnMouthOpen(movementAdded * level);
  } else {
    mouthTalkFollower->SetRotation(startRotation->GetRotation());
  }
}

void AcolyteNPC::MouthChange(bool isChange) {
  if (!mouthTalkFollower) return;
  mouthTalkFollower->GetSceneObject()->SetActive(isChange);
  mouthTalkOnMesh->GetSceneObject()->SetActive(!isChange);
  mouthTalkFollower->SetPosition(mouthTalkOnMesh->GetPosition());
}

void AcolyteNPC::FakeTalking() {
  if (!mouthTalkFollower) return;
  TurnMouthOpen(std::abs(std::sin(Time::Now() * _frequency) * 0.5f));
}

RoutineHandle AcolyteNPC::FakeTalkWithTime(float time, std::function<void(bool)> callback) {
  fakeTalkRoutine =
      GlobalCoroutineContainer::AddThread(FakeTalkTimer(time, std::move(callback)), this);
  return fakeTalkRoutine;
}

Routine AcolyteNPC::FakeTalkTimer(float time, std::function<void(bool)> callback) {
  // Cleared first, or real speech would set the same mouth in EveryFrame during the fake talk. A
  // time of zero or less skips the loop and reaches the callback without waiting a frame.
  _TalkingAnimationWithRotation = false;
  MouthChange(true);
  for (float left = time; left > 0.0f; left -= Time::Delta()) {
    FakeTalking();
    co_yield Wait::NextFrame();
  }
  _TalkingAnimationWithRotation = true;
  MouthChange(false);
  if (callback) callback(true);
}

VP_DESCRIBE(HeadAcolyteNPC, AcolyteNPC) {
  VP_FIELDS(_AnimateWig, wigToAnimate, animatePosMovement, pointsToGo, rotationTalkGoal, body,
            lookDown, shouldStartFlyTalk);
  VP_OPERATIONS(MoveWig, StartFlyingTalk);
}

void HeadAcolyteNPC::WhenStarted() {
  if (wigToAnimate) curWigLocalPos = wigToAnimate->GetLocalPosition();
  endLocalPos = curWigLocalPos + animatePosMovement;
  AcolyteNPC::WhenStarted();
}

void HeadAcolyteNPC::EveryFrame() {
  AcolyteNPC::EveryFrame();
  if (_AnimateWig && IsSpeaking()) MoveWig();
  if (lookDown) {
    // Closes a share of the remaining angle each frame, about 4% at 0.02 seconds, so the turn
    // slows as it nears the goal.
    body->SetRotation(Slerp(body->GetRotation(), rotationTalkGoal->GetRotation(),
                            k_bodyTurnRate * Time::Delta()));
  }
}

void HeadAcolyteNPC::MoveWig() {
  const bool speaking = IsSpeaking() && loudness;
  wigToAnimate->SetLocalPosition(
      speaking ? Lerp(curWigLocalPos, endLocalPos, loudness->GetFilteredLoudness())
               : curWigLocalPos);
}

void HeadAcolyteNPC::StartFlyingTalk() {
  // An older wait still running would set lookDown again in the middle of this flight.
  lookAgainRoutine.StopIfActive();
  lookAgainRoutine = GlobalCoroutineContainer::AddThread(WaitAndLookAgain(), this);
  if (pointsToGo.empty()) {
    Log::Error("{}: HeadAcolyteNPC.pointsToGo has no points to fly to", GetLabel());
    return;
  }
  // The empty list has returned above, so this never divides by zero. Three points give 0, 1, 2,
  // 0.
  indexPoint %= static_cast<int>(pointsToGo.size());
  const Ref<Transform> point = pointsToGo[indexPoint];
  indexPoint = (indexPoint + 1) % static_cast<int>(pointsToGo.size());
  locomotion->AssignMovementTask(point);
}

Routine HeadAcolyteNPC::WaitAndLookAgain() {
  lookDown = false;
  shouldStartFlyTalk = false;
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    locomotion->GetLookAt()->SetTarget(mech->eyeCenter);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_lookAgainDelay, this);
  lookDown = true;
}

}  // namespace vp
