/*
 * Plays the garden's opening in two stages, a roommate conversation and then Vuzi's hologram
 * speech. While either plays, TickHologram runs each frame to move the projector and turn the
 * hologram toward the mech. StartHologram arrives from outside the routine and sets the flag that
 * the body waits for between the stages. When the speech is over, a static flag releases the
 * placards.
 */
#include "game/chapters/topiary/garden/scripted_sequence_topiary_intro.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_scene_helpers.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(ScriptedSequenceTopiaryIntro, VPSequenceBigCoroutine) {
  VP_FIELDS(mechStopper, bushVudavIntroConversation, hologramDialogue, hologramDialogueSource,
            projectorTrans, hologramSpline, hallwayTrigger, hologramRoot);
  VP_OPERATIONS(StartHologram);
  VP_READOUT("hologramStarted", self.HasHologramStarted());
  VP_READOUT("holoT", self.GetHoloT());
}

// The body doesn't run to its end in this case, so the flag the placards wait for is set here.
void ScriptedSequenceTopiaryIntro::InitializeAsAlreadySeen() { HasSeenFirstHologram = true; }

void ScriptedSequenceTopiaryIntro::StartHologram() {
  // Set before the seen check, so a waiting body is released even when the speech is skipped.
  hologramStarted = true;
  if (IsSeen()) return;
  if (mechStopper) mechStopper->GetSceneObject()->SetActive(false);
  if (hologramRoot) hologramRoot->SetActive(true);
  if (hologramDialogueSource && hologramDialogue) {
    hologramDialogueSource->PlayDialogueImmediately(hologramDialogue);
  }
}

void ScriptedSequenceTopiaryIntro::AbortSequence() {
  if (hologramDialogueSource && hologramDialogueSource->IsPlaying()) {
    hologramDialogueSource->StopCurrentAtNextInterruptPoint();
  }
  VPSequenceBigCoroutine::AbortSequence();
}

Routine ScriptedSequenceTopiaryIntro::SequenceBody() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
  const BeatInstancePtr intro =
      bushVudavIntroConversation ? bushVudavIntroConversation->Play(this) : nullptr;
  holoT = 0.0f;
  while (intro && intro->IsActive()) {
    TickHologram();
    co_yield Wait::NextFrame();
  }
  while (!hologramStarted) co_yield Wait::NextFrame();
  // Must come after the wait: StartHologram skips the speech once the intro is seen, so marking it
  // earlier would leave the hologram silent.
  MarkSeen();
  // Switching off the source's object also ends this wait, not just the end of the line.
  while (hologramDialogueSource && hologramDialogueSource->IsPlaying() &&
         hologramDialogueSource->GetSceneObject()->IsActiveInHierarchy()) {
    TickHologram();
    co_yield Wait::NextFrame();
  }
  HasSeenFirstHologram = true;
  if (hologramRoot) hologramRoot->SetActive(false);
}

void ScriptedSequenceTopiaryIntro::TickHologram() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !projectorTrans) return;
  Vec3 aim = mech->motionRoot->GetPosition();
  aim.y = projectorTrans->GetPosition().y;
  if (hallwayTrigger && hallwayTrigger->IsMechInside()) {
    // Progress grows only while the mech is in the hallway. At 0.07 per second, going from 0 to 1
    // takes about 14.3 seconds inside.
    holoT += Time::Delta() * k_holoSpeed;
    if (hologramSpline) {
      // Moves a share of the remaining distance: at 60 frames per second about 7/60, or 12
      // percent, per frame.
      projectorTrans->SetPosition(Lerp(projectorTrans->GetPosition(),
                                       hologramSpline->GetPoint(holoT),
                                       Time::Delta() * kProjectorFollow));
    }
  }
  if (!hologramRoot) return;
  const Ref<Transform> hologram = hologramRoot->GetTransform();
  Vec3 from = hologram->GetPosition();
  // Flattening both points to height 0 keeps the hologram upright, turning only about the vertical
  // axis.
  from.y = 0.0f;
  aim.y = 0.0f;
  hologram->SetRotation(Quat::LookRotation(aim - from, Vec3::Up()));
}

}  // namespace vp
