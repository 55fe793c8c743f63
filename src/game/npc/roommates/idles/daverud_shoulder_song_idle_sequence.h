#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/npc/roommates/idles/roommate_idle_sequence_base.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class DaverudNpc;
class EnvironmentProperties;

/// Daverud plays his keyboard on the shoulder balcony once the player can see it, and the colours
/// of the world pulse with the beat.
class DaverudShoulderSongIdleSequence final : public RoommateIdleSequenceBase {
 public:
  enum class SongPhase { NotStarted, Playing, Finished };

  /// The next play begins at the balcony's door, if he can get there unseen.
  bool teleportForNextPlay = false;

  bool ArePrerequisitesMet() override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  /// `Playing` begins after the intro.
  SongPhase GetSongPhase() const { return songPhase; }
  /// 1 on each beat, -1 between.
  float GetBpmSinT() const;
  /// The keyboard, bobbing with the beat.
  VPSpatialTarget GetDaverudDuringSongLookTarget();
  void ApplyEnviroPropsProcessing(EnvironmentProperties& insideProps,
                                  EnvironmentProperties& outsideProps) const;

 private:
  VP_DESCRIBED(DaverudShoulderSongIdleSequence);

  void WhenStarted() override;

  Routine C_Body();
  Routine C_PlaySong();
  Routine C_Linger();
  /// 0..1: rises over `fadeIn` seconds from the first beat, and falls over `fadeOut` from the end.
  float GetRamp(float fadeIn, float fadeOut) const;

  float waitForPlayerDuration = 120.0f;  // seconds from the start
  VPMilestone minMilestone = VPMilestone::START;
  VPMilestone maxMilestone = VPMilestone::END;
  Ref<VPAudioEvent> sfx_song;
  Ref<Transform> standLocator;
  Ref<Transform> lookOffBalconyLocator;
  Ref<SceneObject> keyboard;
  Ref<Transform> lookKeyboardTarget;
  Ref<EnvironmentProperties> songEnviroProps;
  float introDuration = 7.941f;
  float songBpm = 112.0f;
  float bpmBlendContribution = 0.15f;  // the share of the blend that is lost between beats
  float maxPropsBlend = 0.8f;
  float bpmBlendExponent = 1.0f;

  RoutineHandle sequenceRoutine;
  Ref<DaverudNpc> daverud;
  VPAudio::HeldEmitter songEmitter;
  SongPhase songPhase = SongPhase::NotStarted;
  // In pause-friendly seconds.
  float songStartedTs = 0.0f;
  float songEndedTs = 0.0f;
};

/// Lets a scene event ask Daverud for a song.
class ShoulderSongStarter final : public Component {
 public:
  bool CanPlaySongAgain() const;
  /// Cuts any other idle of his short.
  void TryStartShoulderSong();

 private:
  VP_DESCRIBED(ShoulderSongStarter);

  static constexpr float k_songCooldown = 900.0f;  // seconds between the starts of two songs

  Ref<RoommateBrain> daverudBrain;
};

}  // namespace vp
