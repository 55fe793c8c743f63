/*
 * Runs the quarrels of the pawn shop's brothers as a chain. The controller arms one sequence on
 * the start trigger, the sequence plays on the stage and reports back when it is finished or
 * aborted, and the controller then saves the new count and waits out a cooldown before it arms the
 * next. The triggers are shared by the whole chain, so each sequence must drop its own
 * subscriptions when it is done with them. BrothersManager stands apart and merely picks a beat
 * that fits the state of the oar quest.
 */
#include "game/chapters/redlight/pawnshop/brother_fights.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/pawn_shop_people.h"
#include "game/characters/district/varidid.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/vp_spatial_target.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(PawnShopBrotherFightSequence, VPSequenceBigCoroutine) { VP_FIELDS(_conversation); }

VP_DESCRIBE(PawnShopBrotherFightController, Component) {
  VP_FIELDS(_startSequenceTrigger, _abortSequenceTrigger, _pawnShopOwner, _varididBrain,
            _sequences);
  VP_READOUT("index", self.Index());
}

VP_DESCRIBE(BaseBrotherSequence, VPSequenceBigCoroutine) { VP_FIELDS(_conversation); }

VP_DESCRIBE(BrothersManager, Component) {
  VP_FIELDS(_controller, _varididBrain, _pawnShopController, _pawnShopOwner, _trySequenceTrigger,
            _beforeStartedQuestSequences, _afterStartedQuestSequences);
}

namespace {

// Upper end of the random cooldown as a multiple of the shortest one: 180 seconds times 1.2 gives
// 216.
constexpr float kLongestCooldownShare = 1.2f;

// A null target clears the look instead of setting one, which is how MarkFinished releases the
// owner. An NPC without locomotion or look-at is left alone.
void SetLookTarget(const Ref<VPNpc>& npc, const Ref<Transform>& target) {
  if (!npc || !npc->locomotion || !npc->locomotion->GetLookAt()) return;
  if (target) {
    npc->locomotion->GetLookAt()->SetTarget(VPSpatialTarget(target));
  } else {
    npc->locomotion->GetLookAt()->ClearTarget();
  }
}

bool IsStagePlaying() {
  const Ref<VPStageManager> stage = VPStageManager::Find();
  return stage && stage->IsPlayingSequence();
}

}  // namespace

// --- The controller ---

void PawnShopBrotherFightController::Initialize() {
  // Both triggers go off before the milestone is checked, so in any other milestone they stay off
  // and no quarrel can start.
  if (_startSequenceTrigger) _startSequenceTrigger->GetSceneObject()->SetActive(false);
  if (_abortSequenceTrigger) _abortSequenceTrigger->GetSceneObject()->SetActive(false);
  if (MilestoneManager::CurrentMilestone() != VPMilestone::_150_PlazaDestroyed_RedLightDistrict) {
    return;
  }
  const Ref<PlazaDestroyedSaveManager> saves =
      VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>();
  if (!saves || !saves->GetQuestlineController()) return;
  questlines = saves->GetQuestlineController();
  // The saved count of finished quarrels is also the index of the next one: after 2 finished
  // quarrels, _sequences[2] is armed.
  _index = questlines->GetData()->NumBrotherFightSequences;
  // No quarrel is armed before the player has met the owner. If that is still to come, the event
  // arms the first one later in the same visit.
  if (questlines->GetHasMetWithPawnshopOwner()) {
    TryInitializeSequence();
  } else {
    questlines->OnMeetWithPawnshopOwner.AddUnique(
        *this, &PawnShopBrotherFightController::TryInitializeSequence);
  }
}

void PawnShopBrotherFightController::TryInitializeSequence() {
  // Once the index reaches the size of the list the chain is over, and nothing is armed any more.
  if (_index < 0 || _index >= static_cast<int>(_sequences.size())) return;
  if (const Ref<PawnShopBrotherFightSequence>& next = _sequences[static_cast<size_t>(_index)]) {
    next->InitializeReady(this);
  }
}

// Called by the sequence at the end of its MarkFinished. The count is raised and saved before the
// cooldown starts, so a reload during the wait goes on with the next quarrel and does not repeat
// this one.
void PawnShopBrotherFightController::OnFightSequenceMarkedFinished() {
  ++_index;
  if (questlines && VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>()) {
    questlines->GetData()->NumBrotherFightSequences = _index;
    questlines->OnSaveDataUpdated();
  }
  cooldown.StopIfActive();
  cooldown = GlobalCoroutineContainer::AddThread(C_Cooldown(), this);
}

// The timer runs down only while the stage is free. A cooldown of 200 seconds with a 30 second
// sequence in between therefore takes about 230 seconds.
Routine PawnShopBrotherFightController::C_Cooldown() {
  float timer = Random::Range(MinTimeBetweenFights, MinTimeBetweenFights * kLongestCooldownShare);
  while (timer > 0.0f) {
    if (!IsStagePlaying()) timer -= Time::Delta();
    co_yield Wait::NextFrame();
  }
  TryInitializeSequence();
}

// --- A quarrel ---

void PawnShopBrotherFightSequence::InitializeReady(Ref<PawnShopBrotherFightController> controller) {
  // Kept for the whole quarrel, since the triggers and both brothers are reached through the
  // controller.
  _controller = controller;
  if (!_controller || !_controller->StartSequenceTrigger()) return;
  _controller->StartSequenceTrigger()->GetSceneObject()->SetActive(true);
  _controller->StartSequenceTrigger()->SubscribeToPrimaryEvent(
      *this, &PawnShopBrotherFightSequence::OnStartSequenceTrigger);
}

void PawnShopBrotherFightSequence::OnStartSequenceTrigger() {
  const Ref<VPStageManager> stage = VPStageManager::Find();
  // When the stage refuses, the subscription stays, so the next time the trigger fires it tries
  // again. Once the start succeeds the subscription goes, and the abort trigger is armed only from
  // then on.
  if (!stage || !stage->TryStartSequence(this)) return;
  _controller->StartSequenceTrigger()->UnsubscribeFromPrimaryEvent(
      *this, &PawnShopBrotherFightSequence::OnStartSequenceTrigger);
  if (const Ref<MechCollisionTrigger> abort = _controller->AbortSequenceTrigger()) {
    abort->GetSceneObject()->SetActive(true);
    abort->SubscribeToPrimaryEvent(*this, &PawnShopBrotherFightSequence::OnAbortSequenceTrigger);
  }
}

// The talk waits until the owner has stopped walking, so that the brothers argue face to face. It
// is started with Play and watched frame by frame, which keeps the instance in _activeConversation
// for the abort path to stop. A missing brother or conversation just skips its step.
Routine PawnShopBrotherFightSequence::SequenceBody() {
  const Ref<NpcPawnShopOwner> owner = _controller ? _controller->PawnShopOwner() : nullptr;
  const Ref<VarididBrain> varidid = _controller ? _controller->GetVarididBrain() : nullptr;
  if (owner) owner->SendToUpstairs();
  if (varidid) {
    varidid->SetTalkingToBrother();
    if (owner && varidid->GetAttention()) {
      varidid->GetAttention()->SetTarget(VPSpatialTarget(owner->locomotion->GetRoot()));
    }
  }
  while (owner && owner->IsMovingToTarget()) co_yield Wait::NextFrame();
  if (owner && varidid) SetLookTarget(owner, varidid->GetRoot());
  if (_conversation) _activeConversation = _conversation->Play(this);
  while (_activeConversation && _activeConversation->IsActive()) co_yield Wait::NextFrame();
}

void PawnShopBrotherFightSequence::StopConversation() {
  if (_activeConversation && _activeConversation->IsActive()) _activeConversation->Stop();
}

// Undoes the arming done in OnStartSequenceTrigger: the subscription goes and the trigger object
// is switched off for the next quarrel.
void PawnShopBrotherFightSequence::DisarmAbortTrigger() {
  if (!_controller || !_controller->AbortSequenceTrigger()) return;
  const Ref<MechCollisionTrigger> abort = _controller->AbortSequenceTrigger();
  abort->UnsubscribeFromPrimaryEvent(*this, &PawnShopBrotherFightSequence::OnAbortSequenceTrigger);
  abort->GetSceneObject()->SetActive(false);
}

// Common end of a quarrel, whether it ran out or was aborted. The brothers are released first,
// then the base class finishes, and the controller is told last because it moves on to the next
// index.
void PawnShopBrotherFightSequence::MarkFinished() {
  const Ref<NpcPawnShopOwner> owner = _controller ? _controller->PawnShopOwner() : nullptr;
  const Ref<VarididBrain> varidid = _controller ? _controller->GetVarididBrain() : nullptr;
  SetLookTarget(owner, nullptr);
  if (varidid) {
    if (varidid->GetAttention()) varidid->GetAttention()->ClearTarget();
    varidid->ClearTalkingToBrother();
  }
  VPSequenceBigCoroutine::MarkFinished();
  // A quarrel that ended by itself leaves no abort trigger to count another.
  DisarmAbortTrigger();
  if (_controller) _controller->OnFightSequenceMarkedFinished();
}

void PawnShopBrotherFightSequence::AbortSequence() {
  if (_activeConversation && _activeConversation->IsPlaying()) _activeConversation->Stop();
  VPSequenceBigCoroutine::AbortSequence();
}

// An aborted quarrel counts as played: the path ends in MarkFinished, which raises the saved
// index, so the same quarrel is not armed again.
void PawnShopBrotherFightSequence::OnAbortSequenceTrigger() {
  AbortSequence();
  DisarmAbortTrigger();
  StopConversation();
  if (_controller && _controller->GetVarididBrain()) {
    _controller->GetVarididBrain()->ClearTalkingToBrother();
  }
  MarkFinished();
}

// --- The plain beats ---

Routine BaseBrotherSequence::SequenceBody() {
  // Without a conversation the beat ends at once.
  if (_conversation) co_yield _conversation->PlayAndAwait(this);
}

Ref<BaseBrotherSequence> BrothersManager::GetSequence() {
  // A missing quest controller counts as a quest not yet started. The order within the chosen list
  // is the priority, and empty entries are passed over.
  const bool started = _controller && _controller->GetHasStartedOarQuest();
  for (const Ref<BaseBrotherSequence>& sequence :
       started ? _afterStartedQuestSequences : _beforeStartedQuestSequences) {
    if (sequence && sequence->ArePrerequisitesMet()) return sequence;
  }
  return nullptr;
}

}  // namespace vp
