#pragma once

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class VPObject;

/// Brings a destroyed arena platform back after a long wait, flickering in ever faster. Whether a
/// platform comes back at all is fixed by where it stands.
class DataBossPlatform final : public Component {
 public:
  static constexpr float k_respawnChance = 0.66f;

  void Initialize(Ref<VPObject> obj);
  void RespawnOnDie(VPObject& obj);
  void CancelRespawn();

  bool GetWillRespawn() const { return willRespawn; }
  const RoutineHandle& GetRespawnRoutine() const { return respawnRoutine; }

  /// The draw in [0, 1) for a platform standing at this place; the same place always draws the
  /// same.
  static float RespawnDraw(Vec3 position);

 private:
  VP_DESCRIBED(DataBossPlatform);

  /// Has no owner: it outlives the platform's object being inactive, and tests it at each step.
  static Routine C_Respawn(Ref<VPObject> platform);

  RoutineHandle respawnRoutine;
  bool willRespawn = false;
  Ref<VPObject> platformObject;
};

}  // namespace vp
