#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/event.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class FireHazard;
class RibbonCurtain;
class SpaPlatformMover;
class SpaSteamProjectileSpawner;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPSpawnPoint;

/// Rezovudov's ASMR rooms: the body readies the fire pool and stays playing until the belly room
/// is left, while the scene starts the three sections, each of which moves the checkpoint and plays
/// its conversation.
class ASMRSequence final : public VPSequenceBigCoroutine {
 public:
  /// Indexes `spawnpoints`.
  enum class Checkpoint { fire = 0, steaming = 1, fissuring = 2, belly = 3 };

  bool ArePrerequisitesMet() override { return true; }
  void CleanUpSequence() override;

  /// Never moves the checkpoint back: an earlier one only makes the scene root complain.
  void SetCheckPoint(Checkpoint checkpoint);
  void SteamHitMech() { steamHitMech = true; }
  /// The first pooled object that burns nothing yet; empty when the pool is empty or that object
  /// burns already.
  Ref<FireHazard> StartFire();
  void ShootSteam();

  /// Each starts its section as a routine of this sequence.
  void SteamingSequence();
  void FissureSequence();
  void BellySequence();
  /// The mech left the belly room: the section closes and the sequence ends, once the section has
  /// opened when it comes during the opening.
  void ExitBelly() {
    insideBelly = false;
    hasLeftBelly = true;
  }
  /// The section talking now, or the rooms' last words once the belly is left, stops.
  void StopTalking();

  Checkpoint GetActiveCheckpoint() const { return activeCheckpoint; }
  bool IsInsideBelly() const { return insideBelly; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ASMRSequence);

  Routine C_Steaming();
  Routine C_Fissure();
  Routine C_Belly();
  Routine SwaddlePlayer();
  Routine FadeOutInitialRoom();
  void PlayAsActive(const Ref<VPConversationBeatData>& beat);

  std::vector<Ref<VPSpawnPoint>> spawnpoints;
  Ref<VPConversationBeatData> steamConversation;
  Ref<VPConversationBeatData> fissureConversation;
  Ref<VPConversationBeatData> bellyConversation;
  Ref<VPConversationBeatData> exitConversation;
  Ref<VPHurryUpDialogueUnit> fireHurryUp;
  std::vector<Ref<SpaPlatformMover>> platforms;
  Ref<Transform> curtain;
  Ref<Transform> cushions;
  Ref<Transform> floor;
  std::vector<Ref<RibbonCurtain>> ribbonCurtains;
  std::vector<Ref<SpaSteamProjectileSpawner>> steamSpawners;
  float steamSpawnTimer = 0.0f;     // seconds left to the next swaddle
  float steamSpawnCooldown = 8.0f;  // seconds between swaddles
  /// Raised with the fire that the steaming section starts: the scene has Daverud talk the player
  /// through it.
  Event<Ref<FireHazard>> onFireStarted;

  Checkpoint activeCheckpoint = Checkpoint::fire;
  BeatInstancePtr activeConversation;
  RoutineHandle bellySection;
  HurryUpInstancePtr fireHurryInstance;
  bool steamHitMech = false;
  bool insideBelly = false;
  bool hasLeftBelly = false;  // since the belly section began
  bool finishedSequence = false;
  Vec3 lastPos;
};
VP_ENUM(ASMRSequence::Checkpoint, fire, steaming, fissuring, belly);

/// Daverud talks the player through a fire inside the mech.
class FireSequence final : public Component {
 public:
  /// Runs the narration for `fire`, owned by this component.
  void FireNarrationSequence(Ref<FireHazard> fire);

 private:
  VP_DESCRIBED(FireSequence);

  Routine C_FireNarration(Ref<FireHazard> fire);
  RoutineHandle Say(size_t line);
  /// In the interior in the small body, not driving the mech.
  static bool IsPlayerInside();

  /// The fire is announced; the player is inside; holds the extinguisher; almost out; out.
  std::vector<Ref<VPDialogueData>> fireNarration;
};

}  // namespace vp
