/*
 * Declares two coroutine sequences around Melba: the rescue at the gazebo and a separate bark for
 * a mech that comes back without her. The rescue holds a reference to the bark sequence, whose
 * public SetActive and IsArmed let another object switch it and ask for its state. Progress flags
 * and the handles of conversations, barks and hurry-ups are members of the rescue, so they outlast
 * any single routine and its callbacks can reach them. Other code reads the progress through
 * HasFoundMelba and HasCollectedMelba.
 */
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

// Forward declarations are enough here because the members only hold these types through Ref. A
// source file that calls into one of them has to include its full header.
class DeadNpc;
class Light;
class MechCollisionTrigger;
class MechNearbyAndLookingTrigger;
class ParticleSystem;
class RatVent;
class RoroRat;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPHurryUpDialogueUnit;
class VPObject;
class ZorQuestline;

/// A bark when the mech comes back to Zor without Melba, once, and not in the first minute.
class ZorSequnece_ReturnWithoutMelba final : public VPSequenceBigCoroutine {
 public:
  static constexpr float _cooldownTime = 60.0f;  // pause-friendly seconds

  /// Hides the start trigger's listeners.
  void SetActive(bool isActive);
  bool ArePrerequisitesMet() override;
  // Reports the switch alone; it does not ask whether the prerequisites are met.
  bool IsArmed() const { return _isActive; }

 protected:
  void WhenWoken() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZorSequnece_ReturnWithoutMelba);

  void OnEnterStartTrigger();

  Ref<VPBarkContainer> _returnWithoutMelbaBark;
  Ref<MechCollisionTrigger> _startTrigger;
  bool _isActive = false;
  // The largest float stands for "no time stored yet". Adding 60 to it rounds back to the same
  // value, and a clock reading minus it is hugely negative, so no finite time can look as if the
  // cooldown has passed.
  float _lastCooldownTime = std::numeric_limits<float>::max();
  BarkInstancePtr bark;
};

/// Melba's rescue at the gazebo: the way in, finding her by looking at her, collecting her by
/// grabbing or vacuuming a piece, which flies into a heart and into the mech, and leaving.
class ZorSequence_Gazebo final : public BaseRLDQuestSequence<ZorQuestline> {
 public:
  void OnSetActive() override;
  void OnSetInactive() override;
  void OnAbort() override;
  bool ArePrerequisitesMet() override;
  void CleanUpSequence() override;

  /// The mech looked at Melba.
  void OnLookingAtMelbaTrigger();
  void CollectMelba();
  void ZozivoStartsBark();

  bool HasFoundMelba() const { return _foundMelba; }
  bool HasCollectedMelba() const { return _hasCollectedMelba; }

 protected:
  void WhenDisabled() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZorSequence_Gazebo);

  void SetupTriggers();
  void ClearTriggers();
  void SetupZozivo();
  void OnNearGraveyard();
  void OnNearGazebo();
  void OnLeaveGraveyard();
  void CancelAreaConversations();
  Routine C_AreaConversations();
  Routine C_Heart();
  // Both references are taken by value, so the coroutine frame keeps its own copies across
  // suspensions. A reference parameter could dangle once the caller's argument is gone.
  Routine C_Piece(Ref<VPObject> piece, Ref<Transform> heart);
  Routine C_MessageChain(int index);
  Routine C_Zozivo();

  Ref<DeadNpc> _melbaDeadNPC;
  Ref<SceneObject> _graveyardParent;
  Ref<ZorSequnece_ReturnWithoutMelba> _returnWithoutMelbaSequence;
  Ref<MechCollisionTrigger> _nearGraveyardTrigger;
  Ref<MechCollisionTrigger> _nearGazeboTrigger;
  Ref<MechCollisionTrigger> _leaveGraveyardTrigger;
  Ref<MechNearbyAndLookingTrigger> _nearMelbaTrigger;
  Ref<VPConversationBeatData> _enterAreaConvo1;
  Ref<VPConversationBeatData> _enterAreaConvo2;
  Ref<VPConversationBeatData> _foundMelbaConversation;
  Ref<VPHurryUpDialogueUnit> _findMelbaHurryUps;
  Ref<VPHurryUpDialogueUnit> _collectMelbaHurryUps;
  Ref<VPHurryUpDialogueUnit> _leaveGraveyardHurryUps;
  BarkInstancePtr _leavingAreaBarks;
  Ref<VPBarkContainer> _zozivoSuckGooBarks;
  Ref<VPAudioEvent> collectedSfx;
  Ref<ParticleSystem> collectedParticle;
  Ref<Light> melbaLight;
  std::vector<Ref<Transform>> heartPos;
  Ref<Transform> completeHeart;
  std::string zorMsgGotMelba =
      "You’ve been gone awhile. What’s the sitch? I need an update! Come back and find "
      "me.";
  std::vector<std::string> zorOfficiaGotMelba = {
      "Stay tuned, my fave #endtimes ravers, for an update on Melba!",
      "Thanks for ALL your support through this crazy time! #blackouts #apocalypse #draaaaaama"};

  // These flags belong to the object and start false with each new one; nothing declared here
  // writes them to the save record.
  bool _hasStarted = false;
  bool _foundMelba = false;
  bool _hasCollectedMelba = false;
  bool _leavingGraveyardFlag = false;
  bool _startedConvosFlag = false;
  bool _hasHeardConvo1 = false;
  bool _hasHeardConvo2 = false;
  RoutineHandle _introConvoRoutine;
  BeatInstancePtr _activeConversation;
  BarkInstancePtr _zozivoBarkInstance;
  HurryUpInstancePtr findHurryUp;
  HurryUpInstancePtr collectHurryUp;
  HurryUpInstancePtr leaveHurryUp;
  Ref<RoroRat> _roroRat;
  std::vector<Ref<RatVent>> _hangoutVents;
  Ref<RatVent> _currentVent;
};

}  // namespace vp
