#pragma once

#include "engine/scene/transform.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class Animator;
class NpcAttentionController;

/// How the varidid stands about: idle variants, a fist shaken at his brother, sitting.
class VarididVisuals final : public Component {
 public:
  void SetIsRecievingOar();
  void SetIsSittingInBoat();
  void UpdateVisuals(bool isTalkingToPlayer, bool isTalkingToBrother);

 private:
  VP_DESCRIBED(VarididVisuals);

  Vec2 _changeIdleRange{3.0f, 5.0f};  // seconds between idle variants
  Ref<Animator> _animator;
  bool _isTalkingToPlayer = false;
  bool _isTalkingToBrother = false;
  int _currentIdleType = 0;
  int MAX_IDLE_STATE = 3;
  float _changeIdleTimer = 0.0f;  // so that the first variant is drawn in the first frame
};

/// The varidid, who talks with the player or quarrels with his brother, and climbs into his boat.
class VarididBrain final : public Component {
 public:
  void SetTalkingToPlayer();
  void ClearTalkingToPlayer();
  void SetTalkingToBrother();
  void ClearTalkingToBrother();
  /// Glides him into his seat over `duration` seconds.
  RoutineHandle SendToBoat(float duration);

  Ref<Transform> GetRoot() const { return _root; }
  Ref<VarididVisuals> GetVisuals() const { return _visuals; }
  Ref<NpcAttentionController> GetAttention() const { return _attention; }

 private:
  VP_DESCRIBED(VarididBrain);

  void EveryFrame() override;
  Routine C_SendToBoat(float duration);

  Ref<Transform> _root;
  Ref<VarididVisuals> _visuals;
  Ref<NpcAttentionController> _attention;
  Ref<Transform> _inBoatParent;
  Ref<Transform> _defaultLookAt;
  bool _isTalkingWithPlayer = false;
  bool _isTalkingWithBrother = false;
  RoutineHandle boatRoutine;
};

}  // namespace vp
