/*
 * Gathers small debugging components that share no state with one another. Most wait for one
 * engine callback, such as waking, starting, a frame or a trigger contact, and then make a single
 * call into a game system: dialogue, sequences, time scale or ability permissions. Several also
 * expose an operation by name, so the same action can be run without its callback. A few have no
 * behaviour and only carry described data.
 */
#include "game/devtools/debug/debug_components.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/vp_scripted_sequence.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(DebugCaster, Component) { VP_FIELDS(_castLength, _layerMask); }
VP_DESCRIBE(DebugCurrentMilestoneToGlyph, Component) { VP_FIELDS(text); }
VP_DESCRIBE(DebugSceneNameToGlyph, Component) { VP_FIELDS(text); }
VP_DESCRIBE(DebugDialogueActionButton, Component) {
  VP_FIELDS(fakeDialogueAction, dgSource);
  // The exposed name leads to the version without arguments, which passes the component's own
  // action.
  VP_OPERATION_AS("SendFakeDialogueAction",
                  [](DebugDialogueActionButton& self) { self.SendOwnFakeDialogueAction(); });
}
VP_DESCRIBE(DebugForcePlayerOutOfHeadset, Component) {}
VP_DESCRIBE(DebugGlobalRestricter, Component) { VP_FIELDS(restrictedAbilities); }
VP_DESCRIBE(DebugLogAction, Component) {
  VP_FIELDS(_messageToPrint);
  VP_OPERATIONS(PrintLog);
}
VP_DESCRIBE(DebugPlayerReplace, Component) { VP_FIELDS(cameraRoot, newCameraParent); }
VP_DESCRIBE(DebugSequenceOnStart, Component) { VP_FIELDS(_sequence); }
VP_DESCRIBE(DebugSequenceOnTrigger, Component) {
  VP_FIELDS(_sequence, _isOneShot, _disregardPrereq);
}
VP_DESCRIBE(DebugTimeScale, Component) {
  VP_FIELDS(_timeScale);
  VP_OPERATIONS(SetTimeScale);
}
VP_DESCRIBE(DebugOvelEventButton, Component) {
  VP_FIELDS(_event, keyboardTriggerKey, keyboardTriggerModifiers);
  VP_OPERATIONS(DoEvent);
}
VP_DESCRIBE(DebugSceneSideRestarter, Component) {
  VP_FIELDS(reloadScene, resetPoint);
  VP_OPERATIONS(ResetScene);
}
VP_DESCRIBE(DebugGameRestarter, Component) {}
VP_DESCRIBE(TopiaryLabChaseSequenceDebugger, Component) {}

void DebugCaster::EveryFrame() {
  // Only development views draw the ray, so the game casts it and shows nothing.
  const Ref<Transform> self = GetTransform();
  Physics::Raycast(Ray(self->GetPosition(), self->GetForward()), _castLength, _layerMask);
}

void DebugCurrentMilestoneToGlyph::WhenStarted() {
  const Ref<MilestoneManager> milestones = VPGlobals::I ? VPGlobals::I->milestones : nullptr;
  // With no globals, milestones or text component, the existing label is left as it was.
  if (!text || !milestones) return;
  // The enum's description turns the numeric milestone into its name, so the label shows a word
  // and not a number.
  text->SetText(
      DescribedEnum(VPMilestone{}).NameOf(static_cast<int64_t>(milestones->GetCurrentMilestone())));
}

void DebugSceneNameToGlyph::WhenStarted() {
  if (text) text->SetText(GetSceneObject()->GetScene()->GetName());
}

void DebugDialogueActionButton::SendFakeDialogueAction(VPDialogueAction& action) {
  // Runs before a route is chosen, so whichever handler receives the action gets it after this
  // call. The routes are tried in order: an NPC found by id, then the wired dialogue source, then
  // the global handler.
  action.CheckInitialize(true);
  if (fakeDialogueAction.targetType == VPDialogueAction::Target::NpcById) {
    Ref<VPNpc> npc;
    // A missing NPC, or one without a dialogue source, ends the attempt here. It does not fall
    // back to dgSource or the global handler.
    if (!VPDirectory::GetReference(fakeDialogueAction.npcByIdTarget, npc) || !npc->dialogueSource) {
      Log::Info("DebugDialogueActionButton Error B");
      return;
    }
    npc->dialogueSource->ManuallyTriggerDialogueAction(action);
    return;
  }
  if (dgSource) {
    dgSource->ManuallyTriggerDialogueAction(action);
    return;
  }
  if (!VPDialogueSource::TryHandleActionAsGlobal(action)) {
    Log::Info("DebugDialogueActionButton Error A");
  }
}

void DebugForcePlayerOutOfHeadset::WhenWoken() { PilotableHeadsetManager::ResetBeforeMerge(); }

void DebugGlobalRestricter::WhenStarted() { VPAbilityPermission::Instance().AddRestricter(this); }

bool DebugGlobalRestricter::IsPermitted(VPRestrictableAbility ability) const {
  const auto index = static_cast<size_t>(ability);
  // The list is indexed by the ability's numeric value, and the range test must come first to keep
  // the lookup inside it. With entries {false, true} only ability 1 is forbidden; ability 5 lies
  // past the end and is permitted.
  return index >= restrictedAbilities.size() || !restrictedAbilities[index];
}

void DebugLogAction::PrintLog() { Log::Info("{}", _messageToPrint); }

// Needs cameraRoot to be set, since it is used without a check.
void DebugPlayerReplace::WhenWoken() { cameraRoot->SetParent(newCameraParent); }

void DebugSequenceOnStart::WhenStarted() { _sequence->TryStartSequence(false); }

void DebugSequenceOnTrigger::WhenTriggerEntered(Collider&) {
  Log::Info("DebugSequenceOnTrigger");
  // Prerequisites are consulted only when they are not disregarded.
  const bool mayStart = _disregardPrereq || _sequence->ArePrerequisitesMet();
  if (mayStart && _sequence->playbackState == VPScriptedSequence::PlaybackState::NotPlaying) {
    _sequence->TryStartSequence(false);
  }
  // A one-shot trigger is spent even if the sequence was already playing and no start was
  // requested. If the prerequisites were not met it stays active, so a later entry can try again.
  if (_isOneShot && mayStart) GetSceneObject()->SetActive(false);
}

void DebugTimeScale::EveryFrame() {
  if (Input::WasKeyPressed(Key::Digit9)) SetTimeScale();
}

void DebugTimeScale::SetTimeScale() { VPTimeInfo::SetTimeScale(_timeScale); }

void DebugOvelEventButton::EveryFrame() {
  // A key of None turns the keyboard route off, leaving DoEvent as the way to raise the event.
  if (keyboardTriggerKey == Key::None || !Input::WasKeyPressed(keyboardTriggerKey)) return;
  // Modifiers need only be held, while the main key must go down in this frame, so holding the
  // combination raises the event once. With no modifiers listed the test is true and the key alone
  // is enough.
  if (std::ranges::all_of(keyboardTriggerModifiers,
                          [](Key key) { return Input::IsKeyHeld(key); })) {
    _event.Raise();
  }
}

}  // namespace vp
