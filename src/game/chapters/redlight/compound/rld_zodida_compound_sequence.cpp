/*
 * Starts and ends a stage sequence in the compound, and drops the staircase there. Initialize arms
 * a trigger; the mech entering it, or found standing in it by EveryFrame while this sequence is
 * not playing, asks the stage manager for a start, and MarkFinished disarms the trigger again. The
 * staircase remembers that it was dropped, so the state survives being disabled and enabled.
 */
#include "game/chapters/redlight/compound/rld_zodida_compound_sequence.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(RLDZodidaCompoundSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_startSequenceTrigger);
  VP_READOUT("controller", self.Controller());
}

VP_DESCRIBE(ZodidaCompoundStairs, Component) {
  VP_FIELDS(_animation, _blocker, _droppingSfx, _isDropped);
  VP_OPERATION_AS("DropStairs", [](ZodidaCompoundStairs& self) { self.DropStairs(); });
}

// --- The stage sequence ---

void RLDZodidaCompoundSequence::Initialize(Ref<RLDZodidaCompoundController> controller) {
  _controller = controller;
  if (_startSequenceTrigger) {
    _startSequenceTrigger->GetSceneObject()->SetActive(true);
    _startSequenceTrigger->OnPlayerEnter.Add(*this, &RLDZodidaCompoundSequence::OnMechEnterTrigger);
  }
  OnInitalized();
}

void RLDZodidaCompoundSequence::OnMechEnterTrigger() {
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) stage->TryStartSequence(this);
}

void RLDZodidaCompoundSequence::EveryFrame() {
  // Once this sequence plays, the poll stops here, so a mech that stays in the trigger does not
  // ask for a start on every frame.
  if (!_controller || !_startSequenceTrigger || playbackState != PlaybackState::NotPlaying) return;
  const SceneObject& trigger = *_startSequenceTrigger->GetSceneObject();
  if (trigger.IsActiveInHierarchy() && _startSequenceTrigger->IsMechInside()) OnMechEnterTrigger();
}

void RLDZodidaCompoundSequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  if (_startSequenceTrigger) {
    _startSequenceTrigger->OnPlayerEnter.Remove(*this,
                                                &RLDZodidaCompoundSequence::OnMechEnterTrigger);
    _startSequenceTrigger->GetSceneObject()->SetActive(false);
  }
}

// --- The staircase ---

void ZodidaCompoundStairs::DropStairs(bool playSfx) {
  // Set before the active check: WhenEnabled relies on it to carry out a drop that was asked for
  // while the object was inactive.
  _isDropped = true;
  if (!GetSceneObject()->IsActiveInHierarchy()) return;
  if (_animation) _animation->Play(STAIRS_DOWN);
  if (playSfx && _droppingSfx) _droppingSfx->PlayOnSelf(1.0f);
  if (_blocker) _blocker->SetActive(false);
}

void ZodidaCompoundStairs::WhenEnabled() {
  // Runs on every enabling after a drop, so the clip plays and the blocker goes off again, without
  // the sound.
  if (_isDropped) DropStairs(false);
}

}  // namespace vp
