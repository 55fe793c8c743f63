/*
 * Drives the drone fight at the climbing wall and the opening of the climbing area's entrance. The
 * fight's body waits on flags that the two enemy waves set through their defeat events, then hands
 * over to a separate routine for the rat's appearance. That routine outlives the body and ends
 * once the rat has appeared or hot yoga has begun.
 */
#include "game/chapters/spa/trials/climbing_sequences.h"

#include <limits>

#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/rat_vent_id.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(RockClimbingSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(startFight, endFight, zozivoDoor, daverudMoreDrones, hostilesAhead, firstWave,
            secondWave, _hotyoga, entranceClimb);
  VP_OPERATIONS(FirstDefeted, SecondDefeted);
  VP_READOUT("isFirstDefeted", self.isFirstDefeted);
  VP_READOUT("isSecondDefeted", self.isSecondDefeted);
  VP_READOUT("zozivoDone", self.IsZozivoDone());
}

VP_DESCRIBE(ClimbingSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(entrance);
  VP_OPERATIONS(EnterRoom);
}

// --- The drone fight ---

void RockClimbingSequence::SetupRat() { _roroRat = RoroRat::TakeToHangoutVents(_hangoutVents); }

// Missing conversations, lines or speakers are skipped, so the fight goes on without them. The
// defeat flags are different: the body waits for both without a time limit.
Routine RockClimbingSequence::SequenceBody() {
  Ref<VPNpc> roro;
  VPDirectory::GetReference(NpcIdentity::Roro, roro);
  RORO = roro;
  if (hostilesAhead && RORO && RORO->dialogueSource) {
    RORO->dialogueSource->PlayDialogueImmediately(hostilesAhead, nullptr, true);
  }
  TaskSystem::AddTask(AllTaksEnum::Wellness_Defeat_Security_Drones, Time::Now(),
                      TaskSystem::kAppend);
  if (startFight) co_yield startFight->PlayAndAwait(this);

  // The handlers only latch flags. If the second wave falls before the first, its flag is kept and
  // the later wait ends at once.
  if (firstWave) firstWave->onDefeated.Add(*this, &RockClimbingSequence::FirstDefeted);
  if (secondWave) secondWave->onDefeated.Add(*this, &RockClimbingSequence::SecondDefeted);
  SetupRat();

  while (!isFirstDefeted) co_yield Wait::NextFrame();
  if (daverudMoreDrones) daverudMoreDrones->PlayImmediately();
  while (!isSecondDefeted) co_yield Wait::NextFrame();
  TaskSystem::TaskWasCompleted(AllTaksEnum::Wellness_Defeat_Security_Drones, Time::Now());
  if (endFight) {
    if (const Ref<VPDialogueSource> speaker = VPDialogueSource::OfCharacter(endFight->character)) {
      co_yield speaker->PlayAndAwaitDialogue(endFight);
    }
  }

  // Started as a thread and not awaited, so the sequence can finish while the rat still waits for
  // its moment.
  GlobalCoroutineContainer::AddThread(C_Zozivo(), this);
  if (firstWave) firstWave->onDefeated.Clear();
  if (secondWave) secondWave->onDefeated.Clear();
}

Routine RockClimbingSequence::C_Zozivo() {
  // Both values live outside the loop, so the nearest vent found so far carries over from frame to
  // frame.
  Ref<RatVent> closest;
  float closestDistance = std::numeric_limits<float>::max();
  while (true) {
    // Any state other than NotPlaying counts as started, so a paused or finished yoga sequence
    // also ends the wait.
    const bool yogaStarted = _hotyoga && _hotyoga->playbackState != PlaybackState::NotPlaying;
    if (yogaStarted || zozivoSpoken) co_return;
    Log::Verbose("Player waiting for yoga");
    VPCameraAccess& view = VPCameraAccess::Get();
    const Vec3 head = view.GetPosition();
    // Vents are measured only on frames when the view points toward entranceClimb; a cosine of 0.9
    // is a cone of about 26 degrees to either side. Without entranceClimb no vent is chosen, and
    // the loop runs until yoga starts.
    if (entranceClimb && QuarnTools::IsLookingAt(head, view.GetForward(),
                                                 entranceClimb->GetPosition(), k_lookThreshold)) {
      Log::Info("Not looking at Yoga");
      for (const Ref<RatVent>& vent : _hangoutVents) {
        if (!vent) continue;
        const float distance = (vent->EndPoint() - head).Length();
        // With vents at 4.0, 2.5 and 3.0 the second one wins. On a tie the earlier vent stays.
        if (distance < closestDistance) {
          closestDistance = distance;
          closest = vent;
        }
      }
    }
    if (closest && _roroRat) {
      // The rat leaves its present place before the new vent is set, and the vent is set before it
      // appears there.
      co_yield _roroRat->TryToHide();
      _currentVent = closest;
      _roroRat->SetCurrentVent(closest);
      co_yield _roroRat->AppearInVent(closest);
      if (_roroRat->dialogueSource && zozivoDoor) {
        _roroRat->dialogueSource->PlayDialogueImmediately(zozivoDoor, nullptr, true);
      }
      // Set even when no line could play, so the appearance happens once at most. The loop sees it
      // on its next pass, after the hold and the hiding are over.
      zozivoSpoken = true;
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_zozivoHoldTime, this);
      co_yield _roroRat->TryToHide();
    }
    co_yield Wait::NextFrame();
  }
}

// --- The way in ---

Routine ClimbingSequence::SequenceBody() {
  while (!playerEntered) co_yield Wait::NextFrame();
  // playerEntered is not reset, so when the sequence plays again this point is reached without
  // waiting.
  if (entrance) entrance->GetSceneObject()->SetActive(true);
}

}  // namespace vp
