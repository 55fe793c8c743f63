#pragma once

#include "game/npc/vp_spatial_target.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class UpwardHoLevelController;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;

/// A talk among the roommates in which the mech breaks down, after which Zozivo's fourth flashback
/// starts; the beat waits for that flashback and then lets the roommates go.
class VPScriptedSequenceCroquet final : public VPSequenceBigCoroutine, public IAbilityRestricter {
 public:
  static const VPCustomDialogueActionHandle cda_BreakDown;
  static const VPCustomDialogueActionHandle cda_GoUpstairs;
  static const VPCustomDialogueActionHandle cda_GoLab;
  static const VPCustomDialogueActionHandle cda_GoZozivo;

  Ref<UpwardHoLevelController> controller;
  Ref<VPConversationBeatData> startConversation;
  Ref<Transform> vudavUpstairsTarget;
  Ref<Transform> bushTarget;
  Ref<Transform> ZodidaTarget;

  bool IsPermitted(VPRestrictableAbility ability) const override;
  void CleanUpSequence() override;
  void StartZozivo();
  void EnableServerRoomFire();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VPScriptedSequenceCroquet);

  void WhenDestroyed() override;

  Routine C_BreakDown();
  void SetRestricting(bool restricting);

  bool mechBroken = false;  // nothing in this beat sets it
};

/// At a rest stop, Vudav walks out to the mech's shoulder after an announcement and plays a song
/// on a keyboard, his gaze bobbing with the beat; then he goes back and the music returns.
class VPScriptedSequenceRestStopBAscentTransition final : public VPSequenceBigCoroutine {
 public:
  Ref<VPBarkContainer> exitAnnouncementBark;
  Ref<VPAudioEvent> song;
  Ref<Transform> shoulderTarget;
  /// Shown from the start until Vudav has left the shoulder.
  Ref<SceneObject> keyboard;
  Ref<Transform> lookKeyboardTarget;
  float songBpm = 112.0f;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  /// Read by the climb's character beats, which stay silent meanwhile.
  bool InSequence() const { return inSequence; }
  /// 1 on every beat, -1 half-way between.
  float GetBpmSinT() const;
  /// Above the keyboard by 0.05 to 0.45, highest on the beat.
  VPSpatialTarget GetDaverudDuringSongLookTarget();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VPScriptedSequenceRestStopBAscentTransition);

  Routine C_Song();

  float songStartedTs = 0.0f;
  bool inSequence = false;
  RoutineHandle songRoutine;
};

}  // namespace vp
