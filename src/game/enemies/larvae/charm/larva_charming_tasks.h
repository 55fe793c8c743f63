#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class PuppetTool;

/// Whether the larva has heard enough of the puppet's song to notice it.
class BtlCon_IsBeingCharmed final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsBeingCharmed);
};

/// Whether the puppet is on the mech's arm and not on its way onto or off it.
class BtlCon_IsPuppetEquipped final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsPuppetEquipped);
};

/// The larva stands spellbound before the singing puppet and sings along, until the charm timer
/// is full (Success: the larva is charmed) or has run down to nothing (Failure).
class BtlTask_CharmingState final : public BTLarvaeAction {
 public:
  /// Frames between two grounding queries of one larva that stands without its pose.
  static constexpr int k_groundingQueryFrequency = 12;

  void OnAwake() override;
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_CharmingState);

  static Routine C_Charm(Ref<EnemyLarvaeBrain> larva);
  void TryWatchPuppet();
  void SyncSingAlongPause();
  /// None between songs, when the puppet has no emitter playing.
  Ref<VPAudio::VPAudioEmitter> GetPuppetSingEmitter() const;

  Ref<PuppetTool> puppet;
  LarvaeBody::TaskPtr watchPuppetTask;
  int singEmitterHandle = -1;
  VPAudio::HeldEmitter singAlongEmitter;
  float singJawMultiplier = 1.0f;
  bool shouldJawSing = false;
  bool didCharmSuccessfully = false;
};

/// Asks the charmed larvae manager for a glob to go after, every update.
class BtlTask_RequestNewCharmTarget final : public BTLarvaeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_RequestNewCharmTarget);
};

}  // namespace vp
