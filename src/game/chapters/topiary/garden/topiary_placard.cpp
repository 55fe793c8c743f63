/*
 * Plays Vuzi's hologram narration when the mech enters a placard's trigger, then offers the
 * roommates' comments. Activate starts one routine that shows the hologram, waits until the
 * narration ends or the mech moves away, and hides it again. The comments can start from a
 * dialogue action during the narration or from the end of the routine, and both ways go through
 * the same comment sequence.
 */
#include "game/chapters/topiary/garden/topiary_placard.h"

#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/chapters/topiary/garden/scripted_sequence_topiary_intro.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_scene_helpers.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

const VPCustomDialogueActionHandle TopiaryPlacard::cda_PlayCommentary(
    "TPBG_PlayCommentary", "Play Vudav and Rezovudov's comments on Vuzi's placard");

VP_DESCRIBE(TopiaryPlacard, Component) {
  VP_FIELDS(entryTrigger, hologramDgSource, dg_bushNarration, bushHologramRoot, loudness,
            roommateCommentSequence, ignoreRadius, mechStopper);
  VP_OPERATIONS(Activate, PlayCommentary, DisableMechStopper);
  VP_READOUT("isNarrating", self.IsNarrating());
}

void TopiaryPlacard::WhenWoken() {
  if (entryTrigger) entryTrigger->OnPlayerEnter.Add(*this, &TopiaryPlacard::Activate);
  // The hologram and its loudness component stay off until C_Narrate switches them on.
  if (bushHologramRoot) bushHologramRoot->GetSceneObject()->SetActive(false);
  if (hologramDgSource) {
    subscriptionGroup.AddSubscription(cda_PlayCommentary, hologramDgSource, false,
                                      [this](const VPDialogueAction&) { PlayCommentary(); });
  }
  if (loudness) loudness->SetEnabled(false);
}

// The subscribed callback holds a raw pointer to this placard, so it must be dropped before the
// placard goes away.
void TopiaryPlacard::WhenDestroyed() { subscriptionGroup.UnsubscribeAll(); }

bool TopiaryPlacard::IsSequenceSeen() const {
  // A placard without a comment sequence counts as seen, since it has nothing left to play.
  return !roommateCommentSequence || roommateCommentSequence->IsSeen();
}

void TopiaryPlacard::PlayCommentary() {
  if (roommateCommentSequence) roommateCommentSequence->TryStartSequence(false);
}

void TopiaryPlacard::DisableMechStopper() {
  if (mechStopper) mechStopper->GetSceneObject()->SetActive(false);
}

void TopiaryPlacard::Activate() {
  // Entering again during a narration is ignored, but once the routine has ended a new entry plays
  // it again.
  if (playbackCoroutine.IsActive() || !ScriptedSequenceTopiaryIntro::HasSeenFirstHologram) return;
  playbackCoroutine = GlobalCoroutineContainer::AddThread(C_Narrate(), this);
}

float TopiaryPlacard::DistanceFromMech(const Ref<Transform>& to) const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Infinity is below no radius, so a missing mech or target reads as out of range: the wait ends
  // and no comments start.
  if (!mech || !to) return Math::kInfinity;
  return Distance(mech->motionRoot->GetPosition(), to->GetPosition());
}

Routine TopiaryPlacard::C_Narrate() {
  if (loudness) loudness->SetEnabled(true);
  if (bushHologramRoot) bushHologramRoot->GetSceneObject()->SetActive(true);
  DialogueInstancePtr narration;
  if (hologramDgSource && dg_bushNarration) {
    narration = hologramDgSource->PlayDialogueImmediately(dg_bushNarration, nullptr, true);
  }
  co_yield Wait::NextFrame();
  // With a radius of 10, a mech at 9 keeps the hologram up and one at 10 or more ends the wait,
  // even in mid-narration.
  while (narration && narration->IsPlayingOrInterrupted() &&
         DistanceFromMech(bushHologramRoot) < ignoreRadius) {
    co_yield Wait::NextFrame();
  }
  if (loudness) loudness->SetEnabled(false);
  if (bushHologramRoot) bushHologramRoot->GetSceneObject()->SetActive(false);
  // Measured from the placard itself this time, not the hologram, so a player who walked off isn't
  // followed by comments.
  if (roommateCommentSequence && DistanceFromMech(GetTransform()) < ignoreRadius) {
    roommateCommentSequence->TryStartSequence(false);
  }
}

}  // namespace vp
