#pragma once

#include <string>
#include <vector>

#include "engine/input/key.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class Text;
class VPDialogueSource;
class VPScriptedSequence;
class VPSpawnPoint;

/// Casts a ray along its forward every frame; development views draw it, blue on a hit.
class DebugCaster final : public Component {
 private:
  VP_DESCRIBED(DebugCaster);
  void EveryFrame() override;

  float _castLength = 1.0f;
  LayerMask _layerMask = LayerMask::All();
};

/// Writes the saved latest milestone into its text when it starts.
class DebugCurrentMilestoneToGlyph final : public Component {
 private:
  VP_DESCRIBED(DebugCurrentMilestoneToGlyph);
  void WhenStarted() override;

  Ref<Text> text;
};

/// Writes the name of its own scene into its text when it starts.
class DebugSceneNameToGlyph final : public Component {
 private:
  VP_DESCRIBED(DebugSceneNameToGlyph);
  void WhenStarted() override;

  Ref<Text> text;
};

/// Fires a dialogue action by hand, as a line would.
class DebugDialogueActionButton final : public Component {
 public:
  void SendFakeDialogueAction(VPDialogueAction& action);
  void SendOwnFakeDialogueAction() { SendFakeDialogueAction(fakeDialogueAction); }

  VPDialogueAction fakeDialogueAction;
  Ref<VPDialogueSource> dgSource;

 private:
  VP_DESCRIBED(DebugDialogueActionButton);
};

/// Takes the player out of the pilotable headset when it wakes.
class DebugForcePlayerOutOfHeadset final : public Component {
 private:
  VP_DESCRIBED(DebugForcePlayerOutOfHeadset);
  void WhenWoken() override;
};

/// Forbids the abilities whose entries are set, by the ability's value.
class DebugGlobalRestricter final : public Component, public IAbilityRestricter {
 public:
  bool IsPermitted(VPRestrictableAbility ability) const override;

  std::vector<bool> restrictedAbilities;

 private:
  VP_DESCRIBED(DebugGlobalRestricter);
  void WhenStarted() override;
};

/// Logs its message, for wired events.
class DebugLogAction final : public Component {
 public:
  void PrintLog();

 private:
  VP_DESCRIBED(DebugLogAction);

  std::string _messageToPrint;
};

/// Moves the camera rig under another parent when it wakes.
class DebugPlayerReplace final : public Component {
 private:
  VP_DESCRIBED(DebugPlayerReplace);
  void WhenWoken() override;

  Ref<Transform> cameraRoot;
  Ref<Transform> newCameraParent;
};

/// Asks its sequence to start when it starts.
class DebugSequenceOnStart final : public Component {
 private:
  VP_DESCRIBED(DebugSequenceOnStart);
  void WhenStarted() override;

  Ref<VPScriptedSequence> _sequence;
};

/// Asks its sequence to start when a body enters its trigger.
class DebugSequenceOnTrigger final : public Component {
 private:
  VP_DESCRIBED(DebugSequenceOnTrigger);
  void WhenTriggerEntered(Collider& other) override;

  Ref<VPScriptedSequence> _sequence;
  bool _isOneShot = true;
  bool _disregardPrereq = true;
};

/// The 9 key of the main row sets the time scale.
class DebugTimeScale final : public Component {
 public:
  void SetTimeScale();

 private:
  VP_DESCRIBED(DebugTimeScale);
  void EveryFrame() override;

  float _timeScale = 0.1f;
};

/// Raises its event when called, or when its key goes down with every modifier held.
class DebugOvelEventButton final : public Component {
 public:
  void DoEvent() { _event.Raise(); }

 private:
  VP_DESCRIBED(DebugOvelEventButton);
  void EveryFrame() override;

  Event<> _event;
  Key keyboardTriggerKey = Key::None;
  std::vector<Key> keyboardTriggerModifiers;
};

/// Restarted a scene from one side in development; it does nothing in the game.
class DebugSceneSideRestarter final : public Component {
 public:
  void ResetScene() {}

 private:
  VP_DESCRIBED(DebugSceneSideRestarter);

  VPScene reloadScene;
  Ref<VPSpawnPoint> resetPoint;
};

/// Marks where a restart was wired in development; no behaviour.
class DebugGameRestarter final : public Component {
 private:
  VP_DESCRIBED(DebugGameRestarter);
};

/// Marks the lab chase's debug set-up; no behaviour.
class TopiaryLabChaseSequenceDebugger final : public Component {
 private:
  VP_DESCRIBED(TopiaryLabChaseSequenceDebugger);
};

}  // namespace vp
