#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/actions/vp_dialogue_action.h"

namespace vp {

class DaverudNpc;
class VPConversationBeatData;
class VPDialogueData;
class VPObject;

/// For developers: plays lines, beats and actions on Daverud by hand. Nothing in the game reads
/// its fields.
class EditorPuppetDaverudBrain final : public Component {
 public:
  /// At once, with the queue cleared.
  void PlayDialogue(Ref<VPDialogueData> line);
  void PlayConversationBeat(Ref<VPConversationBeatData> beat);
  /// As if one of his lines had reached it.
  void SendFakeDialogueAction(VPDialogueAction action);

 private:
  VP_DESCRIBED(EditorPuppetDaverudBrain);

  void WhenStarted() override;

  Ref<VPObject> debugTargetObject;
  Ref<VPDialogueData> testDialogue;
  Ref<VPConversationBeatData> testConversationBeat;
  VPDialogueAction fakeDialogueAction;
  Ref<DaverudNpc> daverud;
  bool isInitialized = false;
};

}  // namespace vp
