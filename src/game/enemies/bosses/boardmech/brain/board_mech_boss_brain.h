#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/math/vp_transform.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"

namespace vp {

class BehaviorTreeAsset;
class BehaviorTreeComponent;
class BoardMechBossSequence;
class BoardMechLaser;
class BoardMechWeakSpot;
class EnvironmentProperties;
class HoverDroneSpawnGroup;
class Light;
namespace Curvanta {
class BezierSpline;
}

/// Ties the boss together: its body, laser, weak spots and tree. It holds the boss's mood and which
/// attacks the tree may choose, runs and pauses the tree for the fight, turns the treads' and the
/// head's contacts into damage and hits, hides and brings back the guards of the backboard, and
/// calms the collapsed boss while the player is on it.
class BoardMechBossBrain final : public Component {
 public:
  enum class Emotion {
    Inactive,
    SearchingForPlayer,
    AttackingPlayer,
    AttackingPlayerExtraAngry,
    Laser,
    ShortRest,
    COUNT
  };
  enum class AttackType { None = -1, Mallet, Dash, Laser, COUNT };

  static constexpr int kEmotionCount = static_cast<int>(Emotion::COUNT);
  static constexpr int kAttackCount = static_cast<int>(AttackType::COUNT);
  static constexpr std::string_view k_btEventOnTriggerFailedSwing = "TriggerFailedSwingEvent";
  static constexpr std::string_view k_btVarIsPausedByCutscene = "IsPausedByCutscene";

  Ref<BoardMechBody> body;
  Ref<BoardMechLaser> laser;
  /// In backboard order.
  std::vector<Ref<BoardMechWeakSpot>> weakSpots;
  Ref<BehaviorTreeComponent> behaviorRunner;
  Ref<BehaviorTreeAsset> evasionPhaseBehavior;
  Ref<HoverDroneSpawnGroup> backboardDroneSpawner;
  Ref<Transform> droneSpawnLocator;
  /// What the destroyed boss crawls along.
  Ref<Curvanta::BezierSpline> tanksDestroyedSpline;
  Ref<Transform> arenaCenter;
  /// The dash's warning markers, and later the lights of the head's sockets.
  std::array<Ref<Light>, 2> warningLights{};
  int treadDamageToPlayer = 60;
  /// Metres a second of push.
  float slowTreadHitVelocityChange = 2.0f;
  float fastTreadHitVelocityChange = 5.0f;
  /// By emotion, each optional.
  std::array<Ref<EnvironmentProperties>, kEmotionCount> emotionEnviroProps{};
  float enviroPropsBlend = 0.5f;
  Ref<BoardMechBossSequence> bossSequence;

  Event<> onTreadsHitPlayer;
  /// With the spots still intact.
  Event<BoardMechWeakSpot&, int> onWeakSpotBroken;
  Event<Emotion> onEmotionUpdate;

  BoardMechBossBrain();

  Emotion GetCurrentEmotion() const { return currentEmotion; }
  void SetEmotionState(Emotion state);
  void DebugSetEmotionInactive() { SetEmotionState(Emotion::Inactive); }
  void DebugSetEmotionSearchingForPlayer() { SetEmotionState(Emotion::SearchingForPlayer); }
  void DebugSetEmotionAttackingPlayer() { SetEmotionState(Emotion::AttackingPlayer); }
  void DebugSetEmotionAttackingPlayerExtraAngry() {
    SetEmotionState(Emotion::AttackingPlayerExtraAngry);
  }
  void DebugSetEmotionLaser() { SetEmotionState(Emotion::Laser); }
  /// Warns, starts searching, and answers the spotlight's flicker.
  RoutineHandle FlickerToLife();
  /// Only Mallet, Dash and Laser.
  void SetAttackEnabled(AttackType type, bool shouldBeEnabled);
  bool IsAttackEnabled(AttackType type) const;

  void RunBehavior(Ref<BehaviorTreeAsset> behavior);
  void StopBehavior();
  void ResetBehaviorExecution();
  void SetBehaviorToCutscenePause(bool shouldBePaused);

  int GetNumIntactWeakSpots() const;
  void SetWeakSpotsInvulnerability(bool invulnerable);
  void DisableBackboardTurrets();
  void RespawnBackboardEnemies();
  void KillAllDrones();
  void LightUpSockets();

  void HandleTreadTrigger(Ref<Collider> other,
                          const BoardMechBody::TailController::TailSegment& hitSegment);
  void HandleHeadTrigger(ObjectTrigger& reporter, Collider& other, ObjectTrigger::ImpactType type);

 private:
  VP_DESCRIBED(BoardMechBossBrain);

  void EveryFrame() override;
  void InitializeOnFirstFrame();
  bool IsPlayerOnBody() const;
  static bool DoesColliderLieOn(Ref<Collider> collider, Ref<Transform> root);

  bool hasInitialized = false;
  Emotion currentEmotion = Emotion::Inactive;
  std::vector<VPTransform> backboardTurretLocalTranses;
  std::array<bool, kAttackCount> allowedAttacks{true, true, true};
  float lastPlayerTreadDamagedTs = 0.0f;
};
VP_ENUM(BoardMechBossBrain::Emotion, Inactive, SearchingForPlayer, AttackingPlayer,
        AttackingPlayerExtraAngry, Laser, ShortRest, COUNT);
VP_ENUM(BoardMechBossBrain::AttackType, None, Mallet, Dash, Laser, COUNT);

}  // namespace vp
