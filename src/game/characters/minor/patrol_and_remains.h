#pragma once

#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class Animator;
class MechCollisionTrigger;
class NpcLocomotion;
class ScaleObject;
class ShopVacTool;
class VPNpc;
class VPObject;

/// Runs VURIZID back and forth between two posts, looking out from each for a while.
class WYSIWYGBrain final : public Component {
 public:
  /// A patrol already running is not stopped, and the animator is not switched back on.
  void StartPatrol();
  void StopPatrol();

 private:
  VP_DESCRIBED(WYSIWYGBrain);

  static constexpr float k_lookOut = 5.0f;  // seconds at each post

  void WhenWoken() override { Init(); }
  void Init();
  /// VURIZID may wake after the brain, so it is looked up whenever it is needed.
  Ref<VPNpc> FindVurizid();
  Routine C_Patrol();
  Routine C_RunTo(VPSpatialTarget post, Ref<Transform> lookOut);

  Ref<VPNpc> VURIZID;
  Ref<NpcLocomotion> _wysLocomotion;
  Ref<Animator> _Animator;
  Ref<Transform> PatrolPosition1;
  Ref<Transform> PatrolPosition2;
  VPSpatialTarget pos1;
  VPSpatialTarget pos2;
  RoutineHandle patrolRoutine;
};

/// The remains of a dead character: grabbable pieces, a tag that shows when the mech comes by
/// until a piece is taken, and goo spilt on the first visit.
class DeadNpc final : public Component {
 public:
  const std::vector<Ref<VPObject>>& GetPieces();

  Event<> OnHasVisited;
  Event<> OnHasBeenGrabbed;
  Event<> OnHasBeenVac;

 private:
  VP_DESCRIBED(DeadNpc);

  static constexpr int k_spiltGoo = 8;

  void WhenEnabled() override;
  void WhenDisabled() override;
  void OnPieceVacuumed(ShopVacTool& tool, VPObject& piece);
  void OnPieceGrabbed();
  void OnVisit();
  void OnLeave();

  Ref<SceneObject> vpObjBrokenParent;
  Ref<MechCollisionTrigger> onVisitTrigger;
  Ref<ScaleObject> scaleObj;
  std::vector<Ref<VPObject>> vpPieces;
  bool piecesGathered = false;
  bool _hasVisited = false;
  bool _shouldShow = true;
};

}  // namespace vp
