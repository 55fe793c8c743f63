#pragma once

#include <vector>

#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/locomotion_visuals.h"

namespace vp {

class DaverudEye;
class MechCollisionTrigger;
class PawnShopController;
class VPAudioEvent;
namespace SimpleNavMap {
class NavigationMap;
class NavNode;
}  // namespace SimpleNavMap

/// The pawn-shop owner: downstairs when the mech comes near the shop, upstairs when it leaves.
class NpcPawnShopOwner final : public VPNpc {
 public:
  void Initialize(Ref<PawnShopController> controller);
  void OnMechNearPawnShop() { SendToIdle(); }
  void OnMechWalkAwayFromPawnShop() { SendToUpstairs(); }
  void SendToIdle();
  void SendToUpstairs();
  void SendToNode(Ref<SimpleNavMap::NavNode> node);
  Ref<Transform> GetWhisperPosition() const { return _whisperPosition; }
  bool IsMovingToTarget() const { return _isMovingToTarget; }

 private:
  VP_DESCRIBED(NpcPawnShopOwner);

  void OnTaskFinished(bool wasSuccess);

  Ref<Transform> _whisperPosition;
  Ref<MechCollisionTrigger> _isNearPawnShopTrigger;
  Ref<SimpleNavMap::NavigationMap> _psoNavMap;
  Ref<SimpleNavMap::NavNode> _idleNode;
  Ref<SimpleNavMap::NavNode> _upstairsNode;
  Ref<PawnShopController> _controller;
  bool _isMovingToTarget = false;
};

/// The owner freezes when suspicious and hurries when angry; his eye shows the rest.
class NpcPawnShopOwnerEmotionManager final : public NpcEmotionManager {
 protected:
  void ApplyEmotionEffects(NpcEmotion emotion) override;

 private:
  VP_DESCRIBED(NpcPawnShopOwnerEmotionManager);

  Ref<Animator> _animator;
  Ref<DaverudEye> _eye;
};

/// Rededu, the owner's assistant: he wanders the shop and looks over turned-in items.
class NpcPawnShopRededu final : public VPNpc {
 public:
  void Initialize(Ref<PawnShopController> controller);
  /// Ends the wandering until `SendRededuToIdle`.
  void SendRededuToTarget(Ref<Transform> target);
  void SetRededuActive(bool active);
  void SendRededuToIdle();
  void SendRededuToItemInspection();

 private:
  VP_DESCRIBED(NpcPawnShopRededu);

  Routine C_WanderRoutine();
  void SetJawOpen(bool open);

  Ref<Transform> _itemInspectionPoint;
  std::vector<Ref<Transform>> _wanderPoints;
  Ref<Animator> _bodyAnimator;
  Ref<VPAudioEvent> _wanderSfx;
  Vec2 _wanderWaitTime{1.0f, 4.0f};  // seconds at each point
  bool _isWandering = false;
  Ref<Transform> _currentTarget;  // kept for the scene; nothing reads it
  Ref<PawnShopController> _controller;
  RoutineHandle _wanderRoutine;
};

/// Rededu sways as he goes, and opens his jaw when his lines ask.
class RededuLocomotionVisuals final : public BaseLocomotionVisuals {
 public:
  void SetJawOpen(bool isJawOpen);

 protected:
  void OnInitialize(Ref<VPNpc> vpNpc) override;
  void OnUpdateVisuals() override;

 private:
  VP_DESCRIBED(RededuLocomotionVisuals);

  static constexpr float k_movingSpeed = 0.1f;  // metres a second

  Ref<Animator> _animator;
  float _swayScale = 0.2f;
  float _swayFrequency = 10.0f;
  bool _isJawOpen = false;
  bool _isMoving = false;
  float _swayTimer = 0.0f;
  Vec3 _meshPivotOrigin;
};

}  // namespace vp
