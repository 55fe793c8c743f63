/*
 * Plays the player's later visits to Vavira as coroutine bodies that yield from one talk to the
 * next. Two sequences wrap the body of BaseVaviraSequence and add a short pause, and the one with
 * Daverud then stays alive until the exit trigger sets isOut. The stepper's body and
 * InitiateSequence_Trigger work together through the counter, _continue and _Talking.
 */
#include "game/chapters/redlight/desk/vavira_follow_up_sequences.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(NoZodidaVaviraSequence, BaseVaviraSequence) { VP_FIELDS(hu_notLeaving); }

VP_DESCRIBE(GoWithZodidaVaviraSequence, BaseVaviraSequence) {}

VP_DESCRIBE(VaviraSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(vavira, vaviraController, endOfSequences, vaviraAproachConversationInOrder,
            internalSequencesInOrder);
  VP_OPERATIONS(InitiateSequence_Trigger);
  VP_READOUT("vaviraAproachCounter", self.GetApproachCounter());
}

const VPCustomDialogueActionHandle VaviraSequence::cda_VaviraPointNumber("NPC_VaviraNumber",
                                                                         "Vavira Point At Number");

Routine NoZodidaVaviraSequence::SequenceBody() {
  // With no hu_notLeaving the nag stays null, and the loop below still waits for the exit, in
  // silence.
  const HurryUpInstancePtr nag = hu_notLeaving ? hu_notLeaving->MakeInstance() : nullptr;
  Ref<VPNpc> daverud;
  VPDirectory::GetReference(NpcIdentity::Daverud, daverud);
  co_yield BaseVaviraSequence::SequenceBody();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPauseAfterTalk, this);
  while (!isOut) {
    if (nag && daverud) nag->Tick(Time::Delta(), daverud->dialogueSource);
    co_yield Wait::NextFrame();
  }
}

void NoZodidaVaviraSequence::OnExitTrigger() {
  // Nothing clears this again, so an exit during the talk or the pause also counts and the waiting
  // loop is skipped.
  isOut = true;
  BaseVaviraSequence::OnExitTrigger();
}

Routine GoWithZodidaVaviraSequence::SequenceBody() {
  co_yield GlobalCoroutineContainer::AddThread(FrameBody(), this);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPauseAfterTalk, this);
}

void VaviraSequence::EveryFrame() {
  if (Input::WasKeyPressed(Key::B)) InitiateSequence_Trigger();
}

void VaviraSequence::InitiateSequence_Trigger() {
  Questboard::SetFlag(LarvaArenaQuestDiagram::MetBouglas);
  // The counter stays 0 until the first pair is over, so until then an approach asks for a start.
  // Later ones release the waiting body; one made while a pair plays is dropped, not queued.
  if (vaviraAproachCounter == 0) {
    TryStartSequence(false);
  } else if (!_Talking) {
    _continue = true;
  }
}

Routine VaviraSequence::SequenceBody() {
  dgSubscriptions.AddSubscription(cda_VaviraPointNumber, vavira->dialogueSource, false,
                                  [this](const VPDialogueAction&) { BugPointing(); });
  // The shorter list sets the count, so neither index runs past its end: 3 approaches and 2
  // internal sequences give 2 pairs. Approach 1 plays pair 0, approach 2 plays pair 1, and
  // approach 3 leaves the loop and sets the quest flag.
  const int pairs = static_cast<int>(
      std::min(vaviraAproachConversationInOrder.size(), internalSequencesInOrder.size()));
  while (!endOfSequences && vaviraAproachCounter < pairs) {
    _continue = false;
    _Talking = true;
    co_yield vaviraAproachConversationInOrder[vaviraAproachCounter]->PlayAndAwait(this);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.0f, kMaxPauseBetweenPair),
                                                          this);
    co_yield internalSequencesInOrder[vaviraAproachCounter]->PlayAndAwait(this);
    _Talking = false;
    ++vaviraAproachCounter;
    // An approach after the last pair ends the stepper.
    while (!_continue) co_yield Wait::NextFrame();
  }
  Questboard::SetFlag(LarvaArenaQuestDiagram::BouglasToldAboutZodida);
}

}  // namespace vp
