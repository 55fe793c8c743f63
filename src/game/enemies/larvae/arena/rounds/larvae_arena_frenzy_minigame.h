#pragma once

#include <unordered_set>
#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class LarvaeArenaController;
class LarvaeBody;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPMusicEvent;
class VPObject;

/// The contest's first round: a floor rises, and for `roundDuration` seconds food and the odd bomb
/// pop out of it for the four contestants to eat, while the puppet's globs steer the player's
/// larva and Vude comments. Then the floor sinks and the lowest scorer is zapped.
class LarvaeArenaFrenzyMinigame final : public Component {
 public:
  static const VPCustomDialogueActionHandle cda_DemonstrateFrenzyBomb;

  static constexpr float k_commentaryGrace = 6.0f;  ///< Seconds of play without commentary.
  static constexpr float k_usePuppetReminderAt = 1.5f;
  static constexpr float k_almostOverShare = 0.75f;

  Ref<Transform> spawnCenter;
  float spawnRadius = 4.5f;     ///< Metres.
  float roundDuration = 45.0f;  ///< Seconds.

  void Initialize(Ref<LarvaeArenaController> controller);
  /// Marks the round for a reset and runs it; the handle ends with the zap conversation.
  RoutineHandle RunFrenzyChallenge();
  Routine C_RunFrenzyChallenge();
  /// A food object was eaten; the first of the eaters that is a contestant scores.
  void ReportTargetEaten(Ref<VPObject> target,
                         const std::vector<Ref<LarvaeBody>>& responsibleLarvae);
  void TryPlayBark(Ref<VPBarkContainer> bc);
  void DoReset();

  bool IsRoundActive() const { return isRoundActive; }
  float GetRoundTimer() const { return roundTimer; }
  const std::vector<Ref<VPObject>>& GetSpawnedTargets() const { return spawnedTargets; }

 private:
  VP_DESCRIBED(LarvaeArenaFrenzyMinigame);

  void WhenWoken() override;
  void EveryFrame() override;

  void SpawnTarget();
  Ref<SceneObject> SpawnUnderFloor(Ref<SceneObject> original, Vec3 position);
  Vec3 RandomSpawnPosition() const;
  Routine C_MoveFloor(Vec3 from, Vec3 to, bool rising);
  Routine C_DemonstrateBomb(float showDuration);
  void HandleLarvaeReceivePuppetCommand(bool didObey);
  void HandlePlayerLarvaeChooseTarget(Ref<VPObject> obj);
  void OnPlayerEatStunBomb() { TryPlayBark(bc_PlayerEatStunBomb); }
  int FindLeader() const;
  int FindLast() const;
  void EndOfPlay();

  std::vector<Ref<SceneObject>> eatTargetTemplates;
  Ref<SceneObject> bombTemplate;
  /// By contestant index.
  std::vector<Ref<Transform>> larvaeStartPositions;
  Ref<Transform> arenaGeo;
  Ref<VPMusicEvent> frenzyRoundMusic;
  Ref<VPAudioEvent> sfx_roundEnd;
  Ref<VPConversationBeatData> cb_eatingRoundIntro;
  Ref<VPConversationBeatData> cb_killLowestLarvae;
  Ref<VPBarkContainer> bc_UsePuppet;
  Ref<VPBarkContainer> bc_TakeFirstPlace;
  Ref<VPBarkContainer> bc_TakeLastPlace;
  Ref<VPBarkContainer> bc_CommentGoodVoracity;
  Ref<VPBarkContainer> bc_CommentBadVoracity;
  Ref<VPBarkContainer> bc_CommentGoodEnthusiasm;
  Ref<VPBarkContainer> bc_CommentBadEnthusiasm;
  Ref<VPBarkContainer> bc_CommentGoodDiscipline;
  Ref<VPBarkContainer> bc_CommentBadDiscipline;
  Ref<VPBarkContainer> bc_PlayerScores;
  Ref<VPBarkContainer> bc_PlayerEatStunBomb;
  Ref<VPBarkContainer> bc_RoundAlmostOver;
  float geoUnderFloorDist = 10.0f;  ///< Metres.
  float dummySpawnInterval = 3.0f;  ///< Seconds.
  float spawnBombChance = 0.1f;
  /// By discipline rank, D first.
  std::vector<float> disciplineToGlobRespectChances{0.0f, 0.5f, 0.75f, 0.9f, 1.0f};

  Vec3 geoStartingPos;
  Vec3 geoBelowFloorPos;
  bool isRoundActive = false;
  float spawnNewTargetTimer = 0.0f;
  int numSpawns = 0;
  std::vector<Ref<VPObject>> spawnedTargets;
  float roundTimer = 0.0f;
  Ref<LarvaeArenaController> arCon;
  bool needsReset = false;
  VPBarkContainerInstanceGroup barkPlayer;
  float nextBarkAllowedTs = -1.0f;  ///< Pause-friendly.
  /// In the order played.
  std::vector<Ref<VPBarkContainer>> barksPlayedThisRound;
  bool hasSubscribedEvents = false;
  bool playedUsePuppetReminder = false;
  bool playedAlmostOverReminder = false;
  RoutineHandle demonstrationRoutine;
};

}  // namespace vp
