/*
 * Plays a scene in which a character asks to be punched, and draws a line through a chain of
 * transforms. SequenceBody moves currConvoState from PreHit through WaitingForHit to PostHit,
 * while HasBeenPunched runs on each punch and answers according to that state. The two meet in
 * shared flags: the punches set hasNotHit and _isTimeToStopHitting, and the body waits on them.
 * MarkFinished releases the character and switches on the sequence that follows.
 */
#include "game/chapters/redlight/props/stan_the_steak.h"

#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/characters/district/base_rld_vpnpc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/looping/base_looping_sequence.h"
#include "game/tools/goo/va_dov_manager.h"

namespace vp {

VP_DESCRIBE(StanTheSteakPart1, VPSequenceBigCoroutine) {
  VP_FIELDS(stanNpc, gooSpawn, preHitConversation, postHitConversation, preHitBark, readyHitBark,
            takingLongToHitBark, afterManyHitsBark, tooLongTime, nextLoopingSequence);
  VP_OPERATIONS(HasBeenPunched);
  VP_READOUT("currConvoState", self.GetConvoState());
  VP_READOUT("hitCounter", self.GetHitCounter());
}

VP_DESCRIBE(StanLine, Component) { VP_FIELDS(lineRenderer, stanChildren); }

const VPCustomDialogueActionHandle StanTheSteakPart1::cda_NPCBlackout(
    "RLDNPC_Blackout", "This activates blackOuts When Needed");
const VPCustomDialogueActionHandle StanTheSteakPart1::cda_NPCBlackoutEnd(
    "RLDNPC_BlackoutEnd", "This deactivates blackOuts When Needed");

namespace {

// A bark that is not assigned gives a null instance, which TryBark skips, so each bark is
// optional.
BarkInstancePtr InstanceOf(const Ref<VPBarkContainer>& bark) {
  return bark ? bark->MakeInstance() : nullptr;
}

}  // namespace

void StanTheSteakPart1::TryBark(const BarkInstancePtr& bark) {
  if (bark) bark->TryInterrupt();
}

Routine StanTheSteakPart1::SequenceBody() {
  currConvoState = StanConvoState::PreHit;
  stanNpc->OnPunched.Add(*this, &StanTheSteakPart1::HasBeenPunched);
  stanNpc->Interrupting();
  co_yield Delay(k_lookDelay);
  if (stanNpc->locomotion) stanNpc->locomotion->GetLookAt()->SetLookAtMechEye(false, 2.0f);
  // The punch handler is already attached by now. On a first run, a punch during the k_lookDelay
  // wait finds no instance yet and gets no bark.
  preHitBarkInstance = InstanceOf(preHitBark);
  readyHitBarkInstance = InstanceOf(readyHitBark);
  takingLongBarkInstance = InstanceOf(takingLongToHitBark);
  afterManyHitsInstance = InstanceOf(afterManyHitsBark);
  // Both subscriptions are made before preHitConversation plays, so that an action near its
  // beginning is not missed.
  dgSubscriptions.AddSubscription(cda_NPCBlackout, stanNpc->dialogueSource, false,
                                  [this](const VPDialogueAction&) { BlackoutEffectStart(); });
  dgSubscriptions.AddSubscription(cda_NPCBlackoutEnd, stanNpc->dialogueSource, false,
                                  [this](const VPDialogueAction&) { BlackoutEffectEnd(); });
  const BeatInstancePtr preHit = preHitConversation->Play(this);
  while (preHit && preHit->IsActive()) co_yield Wait::NextFrame();

  currConvoState = StanConvoState::WaitingForHit;
  float nag = tooLongTime;
  // Despite its name, hasNotHit turns true with the first punch that counts. Until then the nag
  // repeats: with tooLongTime at 4 it comes after about 4 seconds, again after 8, and so on. After
  // that punch the nagging ends, and the next loop waits for the remaining ones.
  while (!hasNotHit) {
    nag -= Time::Delta();
    if (nag <= 0.0f) {
      TryBark(takingLongBarkInstance);
      nag = tooLongTime;
    }
    co_yield Wait::NextFrame();
  }
  while (!_isTimeToStopHitting) co_yield Wait::NextFrame();
  currConvoState = StanConvoState::PostHit;
  co_yield postHitConversation->PlayAndAwait(this);
  co_yield Delay(k_afterTalk);
}

void StanTheSteakPart1::HasBeenPunched() {
  wasHit = true;
  switch (currConvoState) {
    case StanConvoState::PostHit:
      // With a chance of 0.45 the roll has to exceed 0.55: 0.7 brings a bark, 0.4 does not.
      if (Random::Value() > 1.0f - k_readyBarkChance) TryBark(readyHitBarkInstance);
      return;
    case StanConvoState::WaitingForHit:
      // If any of these is absent, just the goo is left out; the punch still counts.
      if (VPGlobals::I && VPGlobals::I->gooManager && gooSpawn) {
        VPGlobals::I->gooManager->EmitAt(gooSpawn->GetPosition(), k_gooPerPunch, false);
      }
      hasNotHit = true;
      // Punches one to four get the ready bark. The fifth gets the closing bark and lets
      // SequenceBody go on. The test is for equality, so a sixth punch landing before the state
      // changes gets the ready bark and does not repeat the closing one.
      if (++hitCounter == k_punchesToStop) {
        TryBark(afterManyHitsInstance);
        _isTimeToStopHitting = true;
      } else {
        TryBark(readyHitBarkInstance);
      }
      break;
    case StanConvoState::PreHit:
      TryBark(preHitBarkInstance);
      break;
  }
  wasHit = false;
}

void StanTheSteakPart1::BlackoutEffectStart() { VPBlackoutEffectController::StartBlackout(); }

void StanTheSteakPart1::BlackoutEffectEnd() { VPBlackoutEffectController::EndBlackout(); }

// The character is let go before the base class finishes the sequence. Without emptying OnPunched,
// later punches would still reach HasBeenPunched.
void StanTheSteakPart1::MarkFinished() {
  if (nextLoopingSequence) nextLoopingSequence->GetSceneObject()->SetActive(true);
  stanNpc->OnPunched.Clear();
  stanNpc->StoppedInterrupting();
  VPSequenceBigCoroutine::MarkFinished();
}

void StanLine::WhenStarted() {
  // The point count is fixed here from the list's size, and EveryFrame writes to the same indices,
  // so the list should keep its length afterwards.
  lineRenderer->SetPositionCount(static_cast<int>(stanChildren.size()));
}

void StanLine::EveryFrame() {
  for (size_t i = 0; i < stanChildren.size(); ++i) {
    // A missing part is skipped but keeps its index, so its point stays where it was last put and
    // the others do not shift.
    if (stanChildren[i])
      lineRenderer->SetPosition(static_cast<int>(i), stanChildren[i]->GetPosition());
  }
}

}  // namespace vp
