#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class DaverudNpc;
class HotYogaRoomController;
class MechCollisionTrigger;
class VPDialogueData;
class VPMusicEvent;
class VPNpc;

/// After the hot yoga fight Daverud cries and walks to the vacuum room; the roommates' idle scenes
/// stay off until he comes back.
class HotYogaDaverudCriesSequence final : public VPSequenceBigCoroutine {
 public:
  /// The room controller's set-up registers the scene's one crying sequence.
  void Initialize(Ref<HotYogaRoomController> roomController);
  static Ref<HotYogaDaverudCriesSequence> Instance() { return _instance; }

 protected:
  Routine SequenceBody() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(HotYogaDaverudCriesSequence);

  static inline Ref<HotYogaDaverudCriesSequence> _instance;

  Ref<VPDialogueData> dg_daverudCrying;
  Ref<HotYogaRoomController> _roomController;
  Ref<DaverudNpc> _daverudNpc;
};

/// Meditation: Daverud walks back to the controls and nags the player to move on while the mech
/// stays in the room; once it leaves, Rezovudov's monologue plays and the idle scenes resume. Two
/// volumes of the area make the onboard AI speak once each.
class HotYogaDaverudReturnsSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_nagInterval = 15.0f;  // seconds inside the room between nags
  static constexpr float k_musicFade = 2.0f;     // seconds

  void CleanUpSequence() override;

  static bool IsPlayerAtControls();
  void Initialize();
  void DroneStarted();
  void LarvaeStarted();

 protected:
  Routine SequenceBody() override;
  void WhenStarted() override;

 private:
  VP_DESCRIBED(HotYogaDaverudReturnsSequence);

  Ref<VPDialogueData> dg_daverudFeedYouToThoseCollectors;
  Ref<VPDialogueData> dg_moveOnBark;
  Ref<VPDialogueData> dg_hrnMonologue;
  Ref<VPNpc> DoreDO;
  bool _waitUntilPlayerIsAtControlsToPlayDialogue = true;
  Ref<MechCollisionTrigger> _sequenceTrigger;
  Ref<MechCollisionTrigger> droneTrigger;
  Ref<MechCollisionTrigger> larvaeTrigger;
  Ref<VPDialogueData> _roroHello;
  Ref<VPDialogueData> _warningRoro;
  Ref<VPMusicEvent> meditationMusic;

  Ref<DaverudNpc> _daverudNpc;
  Ref<Transform> _postBuildLocation;
  Ref<VPNpc> roro;
  DialogueInstancePtr asmrHendandez;
};

}  // namespace vp
