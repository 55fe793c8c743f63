/*
 * Turns the mech's trigger crossings into calls on the manager, and holds the hint the manager
 * loads until it starts or the player leaves. Initialize must run first, since the enter and exit
 * handlers are added there and use the manager without a check. LoadIntoSequence arms the start
 * trigger; reaching it passes the hint to the stage manager.
 */
#include "game/characters/district/hints/rld_acolyte_spot.h"

#include "engine/scene/prelude.h"
#include "game/characters/district/hints/rld_acolyte.h"
#include "game/characters/district/hints/rld_acolyte_manager.h"
#include "game/characters/district/hints/rld_acolyte_sequence.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(RLDAcolyteSpot, Component) {
  VP_FIELDS(_activationTriggers, _startSequenceTrigger, _acolyteTarget);
}

void RLDAcolyteSpot::Initialize(Ref<RLDAcolyteManager> manager) {
  _manager = manager;
  _activationTriggers->OnPlayerEnter.Add(*this, &RLDAcolyteSpot::OnEnter);
  _activationTriggers->OnPlayerExit.Add(*this, &RLDAcolyteSpot::OnExit);
}

void RLDAcolyteSpot::WhenDestroyed() {
  if (_activationTriggers) _activationTriggers->OnPlayerEnter.RemoveAll(*this);
  if (_activationTriggers) _activationTriggers->OnPlayerExit.RemoveAll(*this);
  if (_startSequenceTrigger) _startSequenceTrigger->OnPlayerEnter.RemoveAll(*this);
}

void RLDAcolyteSpot::OnEnter() { _manager->OnEnterAcolyteSpot(*this); }

void RLDAcolyteSpot::OnExit() { _manager->OnExitAcolyteSpot(*this); }

void RLDAcolyteSpot::LoadIntoSequence(Ref<RLDAcolyteSequence> sequence, Ref<RLDAcolyte> acolyte) {
  sequence->SetActive(acolyte);
  acolyte->TeleportTo(_acolyteTarget->GetPosition());
  _activeSequence = sequence;
  // Removing before adding keeps one handler if a hint is loaded twice without being cleared
  // between.
  _startSequenceTrigger->OnPlayerEnter.Remove(*this, &RLDAcolyteSpot::OnStartSequenceTriggerEnter);
  _startSequenceTrigger->OnPlayerEnter.Add(*this, &RLDAcolyteSpot::OnStartSequenceTriggerEnter);
}

void RLDAcolyteSpot::ClearSequence() {
  _startSequenceTrigger->OnPlayerEnter.Remove(*this, &RLDAcolyteSpot::OnStartSequenceTriggerEnter);
  // Empty once the stage has accepted the hint, whose body then stops its barks itself.
  if (_activeSequence) _activeSequence->SetInactive();
  _activeSequence = nullptr;
}

void RLDAcolyteSpot::OnStartSequenceTriggerEnter() {
  // Each loading allows one attempt. After a refusal, the hint has to be loaded again before this
  // trigger can start it.
  _startSequenceTrigger->OnPlayerEnter.Remove(*this, &RLDAcolyteSpot::OnStartSequenceTriggerEnter);
  if (!_activeSequence) return;
  const Ref<VPStageManager> stage = VPStageManager::Find();
  // A refused hint stays here, so that leaving the spot still silences its barks.
  if (stage && stage->TryStartSequence(_activeSequence)) _activeSequence = nullptr;
}

}  // namespace vp
