#pragma once

#include <vector>

#include "game/chapters/plaza/razoze_sequence.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPNpc;
class Vuzedizu;

/// Razoze and the salesman Vuzedizu at the Dozezuvid: he pops up mannequins and curtains and sets
/// off sirens from his lines.
class ShoppingSequence final : public RazozeSequence {
 public:
  static const VPCustomDialogueActionHandle cda_SpawnMannequin;
  static const VPCustomDialogueActionHandle cda_HideMannequins;
  static const VPCustomDialogueActionHandle cda_ShowCurtains;
  /// Declared a second time under the hide-mannequins name: that one action also pops the
  /// curtains out.
  static const VPCustomDialogueActionHandle cda_HideCurtains;
  static const VPCustomDialogueActionHandle cda_PlaySirens;

  Ref<Vuzedizu> vuzedizu;
  Ref<Transform> vidazivTarget;
  /// Shown one by one.
  std::vector<Ref<SceneObject>> mannequins;
  Ref<SceneObject> curtains;
  Ref<Transform> sirenTarget;
  Ref<VPDialogueData> c_welcomeToThePalladium;
  Ref<VPDialogueData> c_sightedByAStylust;
  Ref<VPConversationBeatData> razozeFauncyConverstaion;
  Ref<VPAudioEvent> popSound;
  Ref<VPAudioEvent> seenSound;
  Ref<VPAudioEvent> sirenSound;
  VPDialogueAction hold;  // kept for content; not read

  // Run-time state.
  BeatInstancePtr conversationInstance;
  /// Never reset: mannequins shown once stay used up.
  size_t mannequinIndex = 0;

  void PopNextMannequin();
  void PopCurtains(bool in);
  void PlaySirens();
  void StopSirens();

 protected:
  void OnSequenceStarted() override;
  Routine Sequence() override;

 private:
  VP_DESCRIBED(ShoppingSequence);

  Routine C_HideAllMannequins(float pause);
};

/// Razoze's chat at the shop in which Vuzedizu wheels out things for sale. Choosing one goes on
/// with the chat; walking off without choosing sucks them away.
class NewRazozeVidazivSequence final : public NewRazozeConversationSequence {
 public:
  static const VPCustomDialogueActionHandle cda_VidazivWheel;
  static const VPCustomDialogueActionHandle cda_Buzzer;

  Ref<VPConversationBeatData> secondPartConvo;
  /// The things for sale, on their wheel.
  Ref<SceneObject> wheelWithStuff;
  Ref<VPAudioEvent> buzzer;
  Ref<VPAudioEvent> puff;
  Ref<VPNpc> vidazivNpc;
  Ref<SceneObject> suckHole;
  Ref<SceneObject> wheel;

  bool playerHasSelectedItem = false;
  bool isStuffOut = false;

  void ObjectWasGrabbed() override;
  void OnPlayerExit() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(NewRazozeVidazivSequence);

  void WheelOut();
  void Buzz();
  Routine C_PutAway();
};

}  // namespace vp
